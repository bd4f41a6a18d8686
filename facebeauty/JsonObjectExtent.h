#pragma once

// Finds where a JSON object that begins at a "{" ends, one byte at a time, so that bytes that
// arrive read by read are each looked at once. It follows nesting and strings only; whether
// the bytes form valid JSON is for a parser to say once the extent is known. Bytes that no JSON
// text may hold outside its strings end the search early: no object ends there.
class JsonObjectExtent {
public:
    // Looks at the object's bytes from where it stopped, up to `available` of them in all;
    // `object` points at its "{" (the bytes may have moved since the last call).
    void scan(const char* object, int available);

    // The object's length, once its closing bracket was seen; 0 before.
    int length() const { return m_length; }
    // No bytes that follow can close the object: a byte no JSON text may hold was seen.
    bool broken() const { return m_broken; }
    // Bytes looked at so far, from the "{" on.
    int scanned() const { return m_scanned; }

private:
    int m_scanned = 0;
    int m_depth = 0;
    int m_length = 0;
    bool m_inString = false;
    bool m_escaped = false;
    bool m_broken = false;
};
