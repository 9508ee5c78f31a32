#pragma once
// The worker that fades the melody out before the next one starts. Until
// fading exists it has nothing to run: preparing and stopping it do nothing
// and it saves no state.

class IStructureSaver;

class CStreamFadeOff {
public:
    // Takes the engine from the registry; at start-up and after a load.
    void Prepare() {}
    // Stops a fade under way and waits for the worker.
    void Stop() {}
    int Serialize(IStructureSaver* /*saver*/) { return 0; }
};
