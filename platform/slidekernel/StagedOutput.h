#pragma once
#include <string>

namespace slidekernel {

// An output written under a temporary name beside its target and renamed over the target
// only when complete, so that a failed or cut-short export leaves the previous file as it
// was and nothing half written. Without Commit the temporary file is removed.
class StagedOutput {
public:
    explicit StagedOutput(const std::string& utf8Target);
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // False when no temporary file could be made (a missing folder, no right to write).
    bool Ready() const { return !temporary_.empty(); }
    // The temporary file to write, as a UTF-8 path.
    const std::string& Path() const { return temporaryUtf8_; }
    // Replaces the target with the written file; false when it could not.
    bool Commit();

private:
    std::wstring target_;
    std::wstring temporary_;
    std::string temporaryUtf8_;
    bool committed_ = false;
};

}  // namespace slidekernel
