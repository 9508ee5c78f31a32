#pragma once
// The demo settings: a demo build carries "demo\demo.xml" in its data, whose
// container "Missions" lists the missions the demo offers. They are handed
// to the screens as global variables: "demoversion" = "1",
// "demomission.number" = the count and "demomission.<i>" = the i-th name,
// counted from 0. Without the file, with a damaged one or with an empty
// list, nothing is set.

class IDataStorage;

// Reads the settings from the storage (null: nothing) into the global
// variables.
void ReadDemoSettings(IDataStorage* storage);
