/*
 * Creates the shared property tables on first use and returns the same map afterwards.
 */
#include "ui/manipulators/PropertyRegistry.h"

CPropertyRegistry& GetPropertyRegistry() {
    static CPropertyRegistry registry;
    return registry;
}
