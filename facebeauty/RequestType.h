#pragma once

// The message kind carried in "request_type".
enum class RequestType : int {
    Request = 1,  // from the library; expects one answer with the same "uuid"
    Answer = 2,   // from the engine; completes the waiting request with that "uuid"
    Event = 3,    // from the library; one-way, no "uuid", no answer
};
