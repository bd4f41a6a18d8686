#pragma once

// Calls that the library refuses, since they could only wait for themselves: calls made on one
// of its own threads (by a host's Qt message handler that answers the library's debug lines,
// say), which would wait for the thread that makes them; and calls made after its exit handler
// has stopped its threads (from a static object's destructor, say), which would wait for
// threads that no longer run; a request there would wait for an answer that the worker thread
// alone could bring, and an event for room that it alone makes. Such a call returns its
// failure value at once.
namespace library_threads {

// Counts the calling thread as one of the library's own.
void MarkOwn();
// Counts the library's threads as stopped for good.
void MarkStopped();
// Whether a call made now on this thread must be refused.
bool RefusesCallHere();

}  // namespace library_threads
