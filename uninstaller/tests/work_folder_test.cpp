// The elevated program's work folder: its own rights, and a fresh folder whatever held its name.
#include "UnixLink.h"
#include "start/Relaunch.h"
#include "testing/TempFolder.h"
#include "win32/FindHandle.h"
#include "win32/UniqueHandle.h"
#include "workfolder/RemovalBound.h"
#include "workfolder/WorkFolder.h"
#include "workfolder/WorkFolderSecurity.h"

#include <aclapi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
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
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return {};
    const win32::UniqueHandle token(opened);
    std::vector<BYTE> buffer(512);
    DWORD size = 0;
    if (!GetTokenInformation(token.Get(), TokenUser, buffer.data(), static_cast<DWORD>(buffer.size()), &size)) return {};
    return SidBytes(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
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

    WorkFolder Make(const CreateFolderFunction& create = &CreateHeldFolder) {
        return MakeWorkFolder(Base(), security_, create);
    }

    // A folder outside that a link may lead to, with a file, a read-only file and an empty folder
    // that must stay as they are.
    std::wstring Outside() {
        const std::wstring outside = root_ / L"outside";
        if (FileExists(outside)) return outside;
        CreateDirectoryW(outside.c_str(), nullptr);
        EXPECT_TRUE(WriteFileBytes(outside + L"\\keep.txt", "kept"));
        EXPECT_TRUE(WriteFileBytes(outside + L"\\readonly.txt", "kept"));
        EXPECT_TRUE(SetFileAttributesW((outside + L"\\readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY));
        EXPECT_TRUE(CreateDirectoryW((outside + L"\\empty").c_str(), nullptr));
        return outside;
    }
    void ExpectOutsideUntouched() {
        const std::wstring outside = root_ / L"outside";
        EXPECT_EQ(FileNames(outside), (std::vector<std::wstring>{L"keep.txt", L"readonly.txt"}));
        EXPECT_EQ(ReadFileBytes(outside + L"\\keep.txt"), "kept");
        EXPECT_EQ(ReadFileBytes(outside + L"\\readonly.txt"), "kept");
        // The attributes belong to the file, whichever of its names they were changed through.
        EXPECT_EQ(GetFileAttributesW((outside + L"\\readonly.txt").c_str()) & FILE_ATTRIBUTE_READONLY,
                  DWORD{FILE_ATTRIBUTE_READONLY});
        EXPECT_TRUE(FileExists(outside + L"\\empty"));
        EXPECT_EQ(FileNames(outside + L"\\empty"), std::vector<std::wstring>{});
    }
    // Kept open without sharing delete until the test ends, as a copy of an earlier run that still
    // runs keeps its file.
    void HoldFile(const std::wstring& path) {
        held_.emplace_back(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(held_.back().Valid());
    }

protected:
    TempFolder root_;
    std::vector<win32::UniqueHandle> held_;
    WorkFolderSecurity security_;
};

// A fresh folder: a folder, no link, with nothing in it.
void ExpectFresh(const WorkFolder& folder, const std::wstring& expected) {
    EXPECT_EQ(folder.path, expected + L"\\");
    EXPECT_TRUE(folder.hold.Valid());
    const DWORD attributes = GetFileAttributesW(expected.c_str());
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT), DWORD{FILE_ATTRIBUTE_DIRECTORY});
    WIN32_FIND_DATAW data;
    const win32::FindHandle find(FindFirstFileW((expected + L"\\*").c_str(), &data));
    ASSERT_TRUE(find.Valid());
    std::vector<std::wstring> names;
    do {
        if (data.cFileName != std::wstring(L".") && data.cFileName != std::wstring(L"..")) names.push_back(data.cFileName);
    } while (FindNextFileW(find.Get(), &data));
    EXPECT_EQ(names, std::vector<std::wstring>{});
}

TEST_F(WorkFolderTest, TheCreateCallIsHandedTheFoldersOwnRights) {
    std::vector<SECURITY_ATTRIBUTES*> handed;
    std::vector<Entry> entries;
    const WorkFolder folder = Make([&](const std::wstring& path, SECURITY_ATTRIBUTES* attributes) {
        handed.push_back(attributes);
        if (attributes != nullptr) ReadEntries(attributes->lpSecurityDescriptor, entries);
        return CreateHeldFolder(path, attributes);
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
TEST_F(WorkFolderTest, OnWindowsOnlyTheMadeFolderReadsBackItsOwnRights) {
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
    int suffix;  // 0: the name itself is made anew; kNameOrNext: that or ".1"
};

// Where the system deletes a read-only name as it is, the name is made anew; elsewhere (Wine) it
// is left for the next.
constexpr int kNameOrNext = -1;

void PrintTo(const HolderCase& c, std::ostream* out) { *out << c.name; }

void Folder(const std::wstring& path) { ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)); }

void ReadOnlyFile(const std::wstring& path) {
    ASSERT_TRUE(WriteFileBytes(path, "planted"));
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
}

// A folder at `base` and folders each in the one before, the deepest holding a file that lies
// `levels` levels below `base`.
void NestedFolders(const std::wstring& base, int levels) {
    std::wstring path = base;
    Folder(path);
    for (int level = 1; level < levels; ++level) {
        path += L"\\d";
        ASSERT_NO_FATAL_FAILURE(Folder(path));
    }
    ASSERT_TRUE(WriteFileBytes(path + L"\\file.txt", "planted"));
}

// A folder of `count` empty files: with the folder itself, `count` + 1 names.
void FolderOfFiles(const std::wstring& base, size_t count) {
    Folder(base);
    for (size_t i = 0; i < count; ++i) ASSERT_TRUE(WriteFileBytes(base + L"\\" + std::to_wstring(i), ""));
}

class WorkFolderHolderTest : public WorkFolderTest, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(WorkFolderHolderTest, IsRemovedWithoutFollowingLinksOrLeftForAFreshNameBeside) {
    const HolderCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.plant(*this, Base()));
    const WorkFolder folder = Make();
    const bool name = c.suffix == 0 || (c.suffix == kNameOrNext && folder.path == Base() + L"\\");
    ExpectFresh(folder, name ? Base() : Suffixed(c.suffix == kNameOrNext ? 1 : c.suffix));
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
        // Wine opens a Unix link's target: nothing done through that handle may reach it.
        HolderCase{"ALinkToAReadOnlyFile",
                   [](WorkFolderTest& test, const std::wstring& base) {
                       ASSERT_TRUE(clearvo_test::MakeUnixLink(base, test.Outside() + L"\\readonly.txt"));
                   },
                   1},
        HolderCase{"ALinkToAnEmptyFolder",
                   [](WorkFolderTest& test, const std::wstring& base) {
                       ASSERT_TRUE(clearvo_test::MakeUnixLink(base, test.Outside() + L"\\empty"));
                   },
                   1},
        HolderCase{"AFolderHoldingALinkToAReadOnlyFile",
                   [](WorkFolderTest& test, const std::wstring& base) {
                       Folder(base);
                       ASSERT_TRUE(clearvo_test::MakeUnixLink(base + L"\\flink", test.Outside() + L"\\readonly.txt"));
                   },
                   1},
        HolderCase{"AFolderHoldingALinkToAnEmptyFolder",
                   [](WorkFolderTest& test, const std::wstring& base) {
                       Folder(base);
                       ASSERT_TRUE(clearvo_test::MakeUnixLink(base + L"\\dlink", test.Outside() + L"\\empty"));
                   },
                   1},
        // The read-only attribute is the file's, under both names.
        HolderCase{"AFolderHoldingASecondNameOfAReadOnlyFile",
                   [](WorkFolderTest& test, const std::wstring& base) {
                       Folder(base);
                       ASSERT_TRUE(CreateHardLinkW((base + L"\\second.txt").c_str(),
                                                   (test.Outside() + L"\\readonly.txt").c_str(), nullptr));
                   },
                   kNameOrNext},
        HolderCase{"FoldersAsDeepAsTheBound",
                   [](WorkFolderTest&, const std::wstring& base) {
                       ASSERT_NO_FATAL_FAILURE(NestedFolders(base, kMaxRemovalDepth));
                   },
                   0},
        HolderCase{"FoldersDeeperThanTheBound",
                   [](WorkFolderTest&, const std::wstring& base) {
                       ASSERT_NO_FATAL_FAILURE(NestedFolders(base, kMaxRemovalDepth + 1));
                   },
                   1},
        HolderCase{"AsManyEntriesAsTheBound",
                   [](WorkFolderTest&, const std::wstring& base) {
                       ASSERT_NO_FATAL_FAILURE(FolderOfFiles(base, kMaxRemovalEntries - 1));
                   },
                   0},
        HolderCase{"MoreEntriesThanTheBound",
                   [](WorkFolderTest&, const std::wstring& base) {
                       ASSERT_NO_FATAL_FAILURE(FolderOfFiles(base, kMaxRemovalEntries));
                   },
                   1},
        // One bound for every name tried: however many names hold more, the making ends soon.
        HolderCase{"TheBoundIsSpentOnceOverTheNamesBeside",
                   [](WorkFolderTest& test, const std::wstring& base) {
                       ASSERT_NO_FATAL_FAILURE(FolderOfFiles(base, kMaxRemovalEntries));
                       ASSERT_NO_FATAL_FAILURE(FolderOfFiles(test.Suffixed(1), 1));
                   },
                   2},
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
        bool beforeCreate;
        std::function<bool(const std::wstring& path)> act;  // what another program does
    };
    const Swap swaps[] = {
        {"a file put in it", false,
         [](const std::wstring& path) { return WriteFileBytes(path + L"\\version.dll", "planted"); }},
        {"a link in its place", true,
         [&](const std::wstring& path) { return clearvo_test::MakeUnixLink(path, outside); }},
    };
    for (const Swap& swap : swaps) {
        SCOPED_TRACE(swap.name);
        TempFolder fresh;
        int calls = 0;
        const WorkFolder folder = MakeWorkFolder(
            fresh / L"work", security_, [&](const std::wstring& path, SECURITY_ATTRIBUTES* attributes) {
                if (calls++ != 0) return CreateHeldFolder(path, attributes);
                if (swap.beforeCreate) {
                    EXPECT_TRUE(swap.act(path));
                }
                win32::UniqueHandle made = CreateHeldFolder(path, attributes);
                if (!swap.beforeCreate) {
                    EXPECT_TRUE(swap.act(path));
                }
                return made;
            });
        ExpectFresh(folder, fresh / L"work.1");
        ExpectOutsideUntouched();
    }
}

// A file's identity on its volume; zero when it cannot be read.
using FileId = std::pair<DWORD, DWORD>;
FileId IdOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return {};
    return {info.nFileIndexHigh, info.nFileIndexLow};
}

// Another program of the user may rename a new folder away from its own temporary folder and put
// one of its own under the name; the folder held must stay the one made, under its name.
TEST_F(WorkFolderTest, AFolderSwappedRightAfterItsCreationIsNeverAccepted) {
    const std::wstring away = root_ / L"away";
    bool swapped = false;
    FileId made{};
    const WorkFolder folder = Make([&](const std::wstring& path, SECURITY_ATTRIBUTES* attributes) {
        win32::UniqueHandle created = CreateHeldFolder(path, attributes);
        made = IdOf(created.Get());
        swapped = MoveFileW(path.c_str(), away.c_str()) && CreateDirectoryW(path.c_str(), nullptr);
        return created;
    });
    EXPECT_FALSE(swapped) << "the folder made was renamed away and another put in its place";
    EXPECT_FALSE(FileExists(away));
    ASSERT_FALSE(folder.path.empty());
    // The folder's path names the folder held: a copy written there lands in it, not in a replacement.
    const win32::UniqueHandle named(CreateFileW(folder.path.c_str(), FILE_READ_ATTRIBUTES,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(named.Valid());
    EXPECT_EQ(IdOf(folder.hold.Get()), made) << "the folder held is the one made";
    EXPECT_EQ(IdOf(named.Get()), made) << "its path names it";
}

// Once the folder is made, nothing but the copies is meant to be in it. Where its rights are not
// kept (Wine), another program may still put a name there before a copy is written: the copy
// fails rather than write over it, and neither writes nor deletes through it to a file elsewhere.
struct PlantedCopyCase {
    const char* name;
    bool payload;  // false: the payload is missing, so the copy fails before anything is written
    // What another program puts under the copy's name.
    std::function<bool(WorkFolderTest& test, const std::wstring& copy)> plant;
};

void PrintTo(const PlantedCopyCase& c, std::ostream* out) { *out << c.name; }

bool PlantFile(WorkFolderTest&, const std::wstring& copy) { return WriteFileBytes(copy, "planted"); }

bool PlantLinkToAFile(WorkFolderTest& test, const std::wstring& copy) {
    return clearvo_test::MakeUnixLink(copy, test.Outside() + L"\\keep.txt");
}

class PlantedCopyTest : public WorkFolderTest, public ::testing::WithParamInterface<PlantedCopyCase> {};

TEST_P(PlantedCopyTest, NeverWritesOverOrThroughANamePutInTheFolderBeforeIt) {
    const PlantedCopyCase& c = GetParam();
    const std::wstring payload = root_ / L"payload.exe";
    if (c.payload) {
        ASSERT_TRUE(WriteFileBytes(payload, "payload"));
    }
    Outside();
    const WorkFolder folder = Make();
    ASSERT_FALSE(folder.path.empty());
    const std::wstring copy = folder.path + L"lumetra_clearvo_worker.exe";
    ASSERT_TRUE(c.plant(*this, copy));
    EXPECT_FALSE(CopyWhole(payload, copy));
    EXPECT_NE(ReadFileBytes(copy), "payload") << "nothing under the name is taken for the copy";
    ExpectOutsideUntouched();
}

INSTANTIATE_TEST_SUITE_P(Plants, PlantedCopyTest,
                         ::testing::Values(PlantedCopyCase{"AFile", true, &PlantFile},
                                           PlantedCopyCase{"ALinkToAFile", true, &PlantLinkToAFile},
                                           PlantedCopyCase{"AFileAndNoPayload", false, &PlantFile},
                                           PlantedCopyCase{"ALinkToAFileAndNoPayload", false, &PlantLinkToAFile}),
                         [](const ::testing::TestParamInfo<PlantedCopyCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
