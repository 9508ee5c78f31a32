/*
 * Gives the identifier under which the factory test module registers its class.
 */
#pragma once

constexpr int MODULE_OBJECT_ID = 0x7E570002;
