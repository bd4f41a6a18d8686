#pragma once

// The library's Qt application object, made by the first start call and kept until the host
// process ends. Until it exists Qt hands no queued call to the worker thread, so nothing sent
// to the worker before it reaches the engine.
namespace application_object {

// Makes the object unless one exists, the host's own included; true when this call made it.
// Start calls make it, one at a time.
bool EnsureCreated();

// Whether an application object exists, the library's or the host's; any thread may ask.
bool Exists();

}  // namespace application_object
