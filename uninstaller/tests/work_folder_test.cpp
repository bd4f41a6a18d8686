// The elevated program's work folder: its own rights, and a fresh folder whatever held its name.
#include "UnixLink.h"
#include "WorkFolder.h"
#include "WorkFolderSecurity.h"
#include "UniqueHandle.h"

#include "testing/TempFolder.h"

#include <aclapi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// One entry of a DACL as the tests compare it.
struct Entry {
    BYTE type;
    BYTE flags;
    DWORD rights;
    std::vector<BYTE> sid;

    bool operator==(const Entry& other) const {
        return type == other.type && flags == other.flags && rights == other.rights && sid == other.sid;
    }
};

std::ostream& operator<<(std::ostream& out, const Entry& entry) {
    return out << "type " << int(entry.type) << " flags 0x" << std::hex << int(entry.flags) << " rights 0x"
               << entry.rights << std::dec << " sid of " << entry.sid.size() << " bytes";
}

std::vector<BYTE> SidBytes(PSID sid) {
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    return std::vector<BYTE>(bytes, bytes + GetLengthSid(sid));
}

std::vector<BYTE> WellKnown(WELL_KNOWN_SID_TYPE type) {
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof(sid);
    return CreateWellKnownSid(type, nullptr, sid, &size) ? SidBytes(sid) : std::vector<BYTE>{};
}

std::vector<BYTE> TokenUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    std::vector<BYTE> buffer(512);
    DWORD size = 0;
    const bool ok = GetTokenInformation(token, TokenUser, buffer.data(), static_cast<DWORD>(buffer.size()), &size);
    CloseHandle(token);
    return ok ? SidBytes(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid) : std::vector<BYTE>{};
}

// The DACL of a descriptor, entry by entry; fails the test when the descriptor has none or lets
// entries of the folder above flow in.
void ReadEntries(PSECURITY_DESCRIPTOR descriptor, std::vector<Entry>& entries) {
    ASSERT_NE(descriptor, nullptr);
    ASSERT_TRUE(IsValidSecurityDescriptor(descriptor));
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
    EXPECT_TRUE(control & SE_DACL_PROTECTED) << "nothing is inherited from the temporary folder";
    BOOL present = FALSE;
    BOOL defaulted = TRUE;
    PACL acl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &acl, &defaulted));
    ASSERT_TRUE(present);
    ASSERT_NE(acl, nullptr) << "a null DACL grants everyone everything";
    EXPECT_FALSE(defaulted);
    for (DWORD i = 0; i < acl->AceCount; ++i) {
        void* ace = nullptr;
        ASSERT_TRUE(GetAce(acl, i, &ace));
        const auto* header = static_cast<ACE_HEADER*>(ace);
        ASSERT_EQ(header->AceType, ACCESS_ALLOWED_ACE_TYPE);
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        entries.push_back(Entry{header->AceType, header->AceFlags, allowed->Mask,
                                SidBytes(const_cast<DWORD*>(&allowed->SidStart))});
    }
}

const std::vector<Entry>& ExpectedEntries() {
    constexpr BYTE kInherit = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
    constexpr DWORD kReadAndRun = FILE_GENERIC_READ | FILE_GENERIC_EXECUTE;
    static const std::vector<Entry> entries{
        {ACCESS_ALLOWED_ACE_TYPE, kInherit, FILE_ALL_ACCESS, WellKnown(WinBuiltinAdministratorsSid)},
        {ACCESS_ALLOWED_ACE_TYPE, kInherit, FILE_ALL_ACCESS, WellKnown(WinLocalSystemSid)},
        {ACCESS_ALLOWED_ACE_TYPE, kInherit, kReadAndRun, TokenUserSid()},
        {ACCESS_ALLOWED_ACE_TYPE, kInherit, kReadAndRun, WellKnown(WinCreatorOwnerRightsSid)}};
    return entries;
}

// Every right that would let a program of the user change the folder or a copy in it.
constexpr DWORD kChangingRights[] = {FILE_WRITE_DATA,  FILE_ADD_FILE,       FILE_APPEND_DATA,      FILE_ADD_SUBDIRECTORY,
                                     FILE_WRITE_EA,    FILE_WRITE_ATTRIBUTES, FILE_DELETE_CHILD,   DELETE,
                                     WRITE_DAC,        WRITE_OWNER,         GENERIC_WRITE,         GENERIC_ALL,
                                     MAXIMUM_ALLOWED,  ACCESS_SYSTEM_SECURITY};

TEST(WorkFolderSecurityTest, FullControlForAdministratorsAndSystemAndTheUserOnlyReadsAndRuns) {
    WorkFolderSecurity security;
    ASSERT_TRUE(security.Valid());
    ASSERT_NE(security.Attributes(), nullptr);
    EXPECT_EQ(security.Attributes()->nLength, sizeof(SECURITY_ATTRIBUTES));
    EXPECT_FALSE(security.Attributes()->bInheritHandle);
    std::vector<Entry> entries;
    ASSERT_NO_FATAL_FAILURE(ReadEntries(security.Attributes()->lpSecurityDescriptor, entries));
    EXPECT_EQ(entries, ExpectedEntries());
    for (size_t i = 2; i < entries.size(); ++i) {
        for (DWORD right : kChangingRights) {
            EXPECT_EQ(entries[i].rights & right, 0u) << "entry " << i << " grants 0x" << std::hex << right;
        }
    }
}

class WorkFolderTest : public ::testing::Test {
public:
    std::wstring Base() const { return root_ / L"~TarnelTemp.92482B06FB471E17"; }
    std::wstring Suffixed(int suffix) const { return Base() + L"." + std::to_wstring(suffix); }

    WorkFolder Make(const CreateFolderFunction& create = &CreateDirectoryW) {
        return MakeWorkFolder(Base(), security_, create);
    }

    // A folder outside that a link may lead to, with a file that must stay as it is.
    std::wstring Outside() {
        const std::wstring outside = root_ / L"outside";
        CreateDirectoryW(outside.c_str(), nullptr);
        EXPECT_TRUE(WriteFileBytes(outside + L"\\keep.txt", "kept"));
        return outside;
    }
    void ExpectOutsideUntouched() {
        EXPECT_EQ(FileNames(root_ / L"outside"), std::vector<std::wstring>{L"keep.txt"});
        EXPECT_EQ(ReadFileBytes(root_ / L"outside\\keep.txt"), "kept");
    }
    // Kept open without sharing delete until the test ends, as a copy of an earlier run that still
    // runs keeps its file.
    void HoldFile(const std::wstring& path) {
        held_.emplace_back(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(held_.back().Valid());
    }

protected:
    TempFolder root_;
    std::vector<Utils::UniqueHandle> held_;
    WorkFolderSecurity security_;
};

// A fresh folder: a folder, no link, with nothing in it.
void ExpectFresh(const WorkFolder& folder, const std::wstring& expected) {
    EXPECT_EQ(folder.path, expected + L"\\");
    EXPECT_TRUE(folder.hold.Valid());
    const DWORD attributes = GetFileAttributesW(expected.c_str());
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT), DWORD{FILE_ATTRIBUTE_DIRECTORY});
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((expected + L"\\*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    std::vector<std::wstring> names;
    do {
        if (data.cFileName != std::wstring(L".") && data.cFileName != std::wstring(L"..")) names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    EXPECT_EQ(names, std::vector<std::wstring>{});
}

TEST_F(WorkFolderTest, TheCreateCallIsHandedTheFoldersOwnRights) {
    std::vector<SECURITY_ATTRIBUTES*> handed;
    std::vector<Entry> entries;
    const WorkFolder folder = Make([&](const wchar_t* path, SECURITY_ATTRIBUTES* attributes) {
        handed.push_back(attributes);
        if (attributes != nullptr) ReadEntries(attributes->lpSecurityDescriptor, entries);
        return CreateDirectoryW(path, attributes);
    });
    ExpectFresh(folder, Base());
    ASSERT_EQ(handed, std::vector<SECURITY_ATTRIBUTES*>{security_.Attributes()});
    EXPECT_EQ(entries, ExpectedEntries());
}

struct LocalMemory {
    void operator()(void* memory) const { LocalFree(memory); }
};

bool UnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Wine keeps no rights of files: whatever the create call is handed, it reads back full control
// for SYSTEM and the user. Only Windows shows the folder's own rights here.
TEST_F(WorkFolderTest, TheMadeFolderReadsBackItsOwnRights) {
    if (UnderWine()) GTEST_SKIP() << "Wine keeps no security descriptor of a folder";
    const WorkFolder folder = Make();
    ASSERT_FALSE(folder.path.empty());
    PSECURITY_DESCRIPTOR read = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoW(Base().c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                    nullptr, nullptr, &read),
              static_cast<DWORD>(ERROR_SUCCESS));
    const std::unique_ptr<void, LocalMemory> descriptor(read);
    std::vector<Entry> entries;
    ReadEntries(descriptor.get(), entries);
    EXPECT_EQ(entries, ExpectedEntries());
}

struct HolderCase {
    const char* name;
    // Puts something under the work folder's name (`base`); `test` gives the outside folder.
    std::function<void(WorkFolderTest& test, const std::wstring& base)> plant;
    int suffix;  // 0: the name itself is made anew
};

void PrintTo(const HolderCase& c, std::ostream* out) { *out << c.name; }

void Folder(const std::wstring& path) { ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)); }

void ReadOnlyFile(const std::wstring& path) {
    ASSERT_TRUE(WriteFileBytes(path, "planted"));
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
}

class WorkFolderHolderTest : public WorkFolderTest, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(WorkFolderHolderTest, IsRemovedWithoutFollowingLinksOrLeftForAFreshNameBeside) {
    const HolderCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.plant(*this, Base()));
    const WorkFolder folder = Make();
    ExpectFresh(folder, c.suffix == 0 ? Base() : Suffixed(c.suffix));
    if (FileExists(root_ / L"outside")) ExpectOutsideUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    Holders, WorkFolderHolderTest,
    ::testing::Values(
        HolderCase{"Nothing", [](WorkFolderTest&, const std::wstring&) {}, 0},
        HolderCase{"AFolderWithPlantedFiles",
                   [](WorkFolderTest&, const std::wstring& base) {
                       Folder(base);
                       ASSERT_TRUE(WriteFileBytes(base + L"\\version.dll", "planted"));
                       ReadOnlyFile(base + L"\\lumetra_clearvo_worker.exe");
                       Folder(base + L"\\sub");
                       Folder(base + L"\\sub\\deeper");
                       ReadOnlyFile(base + L"\\sub\\deeper\\file.txt");
                   },
                   0},
        HolderCase{"AReadOnlyFile", [](WorkFolderTest&, const std::wstring& base) { ReadOnlyFile(base); }, 0},
        HolderCase{"ALinkToAFolder",
                   [](WorkFolderTest& test, const std::wstring& base) {
                       ASSERT_TRUE(clearvo_test::MakeUnixLink(base, test.Outside()));
                   },
                   1},
        HolderCase{"AFolderHoldingALink",
                   [](WorkFolderTest& test, const std::wstring& base) {
                       Folder(base);
                       ASSERT_TRUE(WriteFileBytes(base + L"\\a.txt", "planted"));
                       ASSERT_TRUE(clearvo_test::MakeUnixLink(base + L"\\b", test.Outside()));
                   },
                   1},
        HolderCase{"AFolderWithAFileInUse",
                   [](WorkFolderTest& test, const std::wstring& base) {
                       Folder(base);
                       test.HoldFile(base + L"\\lumetra_un_asa.exe");
                   },
                   1},
        HolderCase{"ANameBesideIsNotReusedEither",
                   [](WorkFolderTest& test, const std::wstring& base) {
                       Folder(base);
                       test.HoldFile(base + L"\\lumetra_un_asa.exe");
                       Folder(test.Suffixed(1));
                       ASSERT_TRUE(WriteFileBytes(test.Suffixed(1) + L"\\version.dll", "planted"));
                   },
                   1}),
    [](const ::testing::TestParamInfo<HolderCase>& info) { return std::string(info.param.name); });

TEST_F(WorkFolderTest, WhatTheNameHoldsAfterTheCreateCallMustBeTheFolderMade) {
    const std::wstring outside = Outside();
    struct Swap {
        const char* name;
        std::function<bool(const std::wstring& path)> instead;
    };
    const Swap swaps[] = {
        {"a file put in it", [](const std::wstring& path) {
             return CreateDirectoryW(path.c_str(), nullptr) && WriteFileBytes(path + L"\\version.dll", "planted");
         }},
        {"a link in its place", [&](const std::wstring& path) { return clearvo_test::MakeUnixLink(path, outside); }},
    };
    for (const Swap& swap : swaps) {
        SCOPED_TRACE(swap.name);
        TempFolder fresh;
        int calls = 0;
        const WorkFolder folder = MakeWorkFolder(fresh / L"work", security_,
                                                 [&](const wchar_t* path, SECURITY_ATTRIBUTES* attributes) {
                                                     if (calls++ == 0) return BOOL{swap.instead(path)};
                                                     return CreateDirectoryW(path, attributes);
                                                 });
        ExpectFresh(folder, fresh / L"work.1");
        ExpectOutsideUntouched();
    }
}

}  // namespace
