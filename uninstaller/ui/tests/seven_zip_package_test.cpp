/*
 * Tests SevenZipPackage against fixture archives, using their listings from ListedItems and the
 * source bytes from TreeFileBytes as the expected results. A package opened from memory or from a
 * file is held in a PackageHandle. Its entries hold the file items in listing order,
 * FindSevenZipItem maps a caller's path to an archive index and size, and ExtractSevenZipItem
 * copies that index's bytes into a caller's buffer. Failing calls return kSevenZipFailed and must
 * leave the caller's outputs as they were, which the sentinel values reveal.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "SevenZipPackage.h"
#include "archive_fixtures.h"
#include "testing/TempFolder.h"
#include "testing/CaseName.h"

using namespace archive_fixtures;

namespace {

// Sentinels placed in output variables before a call, so a test can tell that a failed call wrote
// nothing.
constexpr std::uint32_t kUntouchedIndex = 0xA5A5A5A5;
constexpr SevenZipItemSize kUntouchedSize = {0xC3C3C3C3, 0x3C3C3C3C};

// The position of the first listed item with this path: the one a lookup must give.
std::uint32_t FirstIndexOf(const std::vector<ListedItem>& items, const std::wstring& path) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].path == path) return static_cast<std::uint32_t>(i);
    }
    // A path that no item has gives the sentinel index.
    return kUntouchedIndex;
}

// Every file item of the listing is found under its path, with the index and size of the first
// item of that path, and copies out the bytes on disk; folders are no entries.
void ExpectServesListing(SevenZipPackage* package, const std::wstring& archive) {
    const std::vector<ListedItem> items = ListedItems(archive);
    ASSERT_FALSE(items.empty());
    size_t files = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const ListedItem& item = items[i];
        SCOPED_TRACE(item.path);
        // A folder item keeps its listing index but has no entry, and extracting that index must
        // fail.
        if (item.folder) {
            char probe = 'x';
            EXPECT_EQ(kSevenZipFailed,
                      ExtractSevenZipItem(package, static_cast<std::uint32_t>(i), &probe));
            continue;
        }
        // entries must hold exactly the file items, in listing order, so the n-th file item of the
        // listing matches entries[n].
        ASSERT_LT(files, package->entries.size());
        const PackageEntry& entry = package->entries[files++];
        EXPECT_EQ(item.path, entry.name);
        // nameLength counts the terminating NUL, e.g. 12 for a path of 11 characters.
        EXPECT_EQ(item.path.size() + 1, entry.nameLength);
        EXPECT_EQ(i, entry.archiveIndex);
        EXPECT_EQ(item.size, entry.size);

        const std::uint32_t first = FirstIndexOf(items, item.path);
        std::uint32_t index = kUntouchedIndex;
        SevenZipItemSize size = kUntouchedSize;
        ASSERT_EQ(kSevenZipOk, FindSevenZipItem(package, item.path.c_str(), &index, &size));
        EXPECT_EQ(first, index);
        // The 64-bit size comes as two 32-bit halves; joined as low | high << 32 it must equal the
        // size of the first item of that path.
        EXPECT_EQ(items[first].size, size.low | (std::uint64_t{size.high} << 32));
        // Bytes are read back by path only for the first item of a path, since a path lookup gives
        // that one.
        if (first == i) {
            std::string bytes;
            ASSERT_TRUE(ReadItem(package, item.path, bytes));
            EXPECT_TRUE(bytes == TreeFileBytes(item.path)) << "the copied bytes differ";
        }
    }
    EXPECT_EQ(files, package->entries.size());
}

struct ArchiveKind {
    const wchar_t* name;
    const char* method;  // what 7zz reports for the file items, so the archive is what we think
};

void PrintTo(const ArchiveKind& kind, std::ostream* os) {
    *os << std::string(kind.name, kind.name + std::wcslen(kind.name));
}

class SevenZipArchiveKinds : public ::testing::TestWithParam<ArchiveKind> {
protected:
    // Checks the fixture itself: every non-empty file item must report the expected method.
    // "LZMA:" keeps its colon, so a report of "LZMA2" does not match it.
    void SetUp() override {
        for (const ListedItem& item : ListedItems(GetParam().name)) {
            if (!item.folder && item.size != 0) {
                ASSERT_NE(std::string::npos, item.method.find(GetParam().method)) << item.method;
            }
        }
    }
};

TEST_P(SevenZipArchiveKinds, OpenedFromMemoryServesEveryFileItem) {
    const PackageHandle package = OpenFromMemory(ArchiveBytes(GetParam().name));
    ASSERT_TRUE(package);
    ExpectServesListing(package.get(), GetParam().name);
}

TEST_P(SevenZipArchiveKinds, OpenedFromFileServesEveryFileItem) {
    // The archive file lies in ArchiveFolder() under the kind's name plus ".7z".
    const std::wstring path = ArchiveFolder() + L"\\" + GetParam().name + L".7z";
    const PackageHandle package(OpenSevenZipFromFile(path.c_str()));
    ASSERT_TRUE(package);
    ExpectServesListing(package.get(), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Methods, SevenZipArchiveKinds,
                         ::testing::Values(ArchiveKind{L"lzma2-solid", "LZMA2"},
                                           ArchiveKind{L"lzma", "LZMA:"},
                                           ArchiveKind{L"copy", "Copy"}, ArchiveKind{L"bcj", "BCJ"},
                                           ArchiveKind{L"bcj2", "BCJ2"}, ArchiveKind{L"arm", "ARM"},
                                           ArchiveKind{L"arm64", "ARM64"}),
    testing_support::NamedBy(&ArchiveKind::name));

struct Lookup {
    const char* name;
    const wchar_t* path;      // as a caller writes it
    const wchar_t* itemPath;  // the archive item it must find; none when it must not be found
};

void PrintTo(const Lookup& lookup, std::ostream* os) { *os << lookup.name; }

class SevenZipLookups : public ::testing::TestWithParam<Lookup> {
protected:
    // The archive bytes are loaded once for the whole suite, and each case still opens its own
    // package from them.
    static void SetUpTestSuite() { bytes_ = new std::string(ArchiveBytes(L"lzma2-solid")); }
    static void TearDownTestSuite() { delete bytes_; }
    static std::string* bytes_;
};
std::string* SevenZipLookups::bytes_ = nullptr;

TEST_P(SevenZipLookups, FindsOnlyTheItemOfThatPath) {
    const PackageHandle package = OpenFromMemory(*bytes_);
    ASSERT_TRUE(package);
    std::uint32_t index = kUntouchedIndex;
    SevenZipItemSize size = kUntouchedSize;
    const std::uint32_t result = FindSevenZipItem(package.get(), GetParam().path, &index, &size);
    // A path that must not be found fails and leaves both outputs at their sentinels.
    if (GetParam().itemPath == nullptr) {
        EXPECT_EQ(kSevenZipFailed, result);
        EXPECT_EQ(kUntouchedIndex, index);
        EXPECT_EQ(kUntouchedSize.low, size.low);
        EXPECT_EQ(kUntouchedSize.high, size.high);
        return;
    }
    ASSERT_EQ(kSevenZipOk, result);
    const std::vector<ListedItem> items = ListedItems(L"lzma2-solid");
    const std::uint32_t expected = FirstIndexOf(items, GetParam().itemPath);
    ASSERT_LT(expected, items.size());
    EXPECT_EQ(expected, index);
    EXPECT_EQ(items[expected].size, size.low);
    // Each looked-up item needs no high half, so the low half alone sizes the buffer the item is
    // extracted into.
    EXPECT_EQ(0u, size.high);
    std::string bytes(size.low, '\0');
    ASSERT_EQ(kSevenZipOk, ExtractSevenZipItem(package.get(), index, &bytes[0]));
    EXPECT_TRUE(bytes == TreeFileBytes(GetParam().itemPath));
}

// Matching ignores letter case, accented capitals included, and treats backslash and slash alike.
// The path must name a file item whole, so leading separators, "./", folders with or without a
// trailing separator, a bare file name, a trailing space, a name prefix and the empty path all
// fail.
INSTANTIATE_TEST_SUITE_P(
    Paths, SevenZipLookups,
    ::testing::Values(
        Lookup{"SkinBackslashes", L"res\\mainWnd\\bg1.png", L"res/mainWnd/bg1.png"},
        Lookup{"ForwardSlashes", L"res/mainWnd/bg1.png", L"res/mainWnd/bg1.png"},
        Lookup{"Capitals", L"RES\\MAINWND\\BG1.PNG", L"res/mainWnd/bg1.png"},
        Lookup{"MixedCaseAndSeparators", L"Res/mainwnd\\Bg1.png", L"res/mainWnd/bg1.png"},
        Lookup{"TopLevelFile", L"mainWnd.xml", L"mainWnd.xml"},
        Lookup{"TopLevelCapitals", L"MESSAGEBOX1WND.XML", L"MessageBox1Wnd.xml"},
        Lookup{"ChineseNames", L"\u4E2D\u6587\\\u76AE\u80A4.xml", L"\u4E2D\u6587/\u76AE\u80A4.xml"},
        Lookup{"AccentedName", L"res/\u00DCn\u00EFc\u00F6d\u00E9.txt",
               L"res/\u00DCn\u00EFc\u00F6d\u00E9.txt"},
        Lookup{"AccentedCapitals", L"RES\\\u00DCN\u00CFC\u00D6D\u00C9.TXT",
               L"res/\u00DCn\u00EFc\u00F6d\u00E9.txt"},
        Lookup{"LeadingSlash", L"/res/mainWnd/bg1.png", nullptr},
        Lookup{"LeadingBackslash", L"\\res\\mainWnd\\bg1.png", nullptr},
        Lookup{"LeadingDotSlash", L"./res/mainWnd/bg1.png", nullptr},
        Lookup{"Folder", L"res\\mainWnd", nullptr},
        Lookup{"FolderWithSeparator", L"res\\mainWnd\\", nullptr},
        Lookup{"EmptyFolder", L"res/nothing", nullptr}, Lookup{"BareFileName", L"bg1.png", nullptr},
        Lookup{"TrailingSpace", L"res/mainWnd/bg1.png ", nullptr},
        Lookup{"NamePrefix", L"res/mainWnd/bg1.pn", nullptr}, Lookup{"EmptyPath", L"", nullptr}),
    testing_support::NamedBy(&Lookup::name));

class SevenZipPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh package opened from the solid LZMA2 fixture.
        package_ = OpenFromMemory(ArchiveBytes(L"lzma2-solid"));
        ASSERT_TRUE(package_);
    }
    PackageHandle package_;
};

TEST_F(SevenZipPackageTest, EmptyFileIsFoundWithSizeZeroAndCopiesNothing) {
    std::uint32_t index = kUntouchedIndex;
    SevenZipItemSize size = kUntouchedSize;
    ASSERT_EQ(kSevenZipOk,
              FindSevenZipItem(package_.get(), L"res\\common\\empty.png", &index, &size));
    EXPECT_EQ(0u, size.low);
    EXPECT_EQ(0u, size.high);
    // The destination is prefilled, and extracting the zero-size item must succeed while writing
    // none of these bytes.
    char destination[4] = {'k', 'e', 'e', 'p'};
    EXPECT_EQ(kSevenZipOk, ExtractSevenZipItem(package_.get(), index, destination));
    EXPECT_EQ(0, std::memcmp(destination, "keep", 4));
}

TEST_F(SevenZipPackageTest, TwoItemsWithOneNameGiveTheFirstInArchiveOrder) {
    const std::vector<ListedItem> items = ListedItems(L"lzma2-solid");
    std::vector<std::uint32_t> twins;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].path == L"twin/first.txt") twins.push_back(static_cast<std::uint32_t>(i));
    }
    ASSERT_EQ(2u, twins.size());
    // The fixture holds two items under twin/first.txt, of 5 and then 7 bytes.
    ASSERT_EQ(5u, items[twins[0]].size);  // "first"; the second twin holds "second!"

    std::uint32_t index = kUntouchedIndex;
    SevenZipItemSize size = kUntouchedSize;
    // The upper-case, backslash form of the path matches both twins, and the lookup picks the
    // earlier index.
    ASSERT_EQ(kSevenZipOk, FindSevenZipItem(package_.get(), L"TWIN\\FIRST.TXT", &index, &size));
    EXPECT_EQ(twins[0], index);
    std::string bytes;
    ASSERT_TRUE(ReadItem(package_.get(), L"twin/first.txt", bytes));
    EXPECT_EQ("first", bytes);
    // The second twin stays reachable by its own index.
    std::string second(7, '\0');
    EXPECT_EQ(kSevenZipOk, ExtractSevenZipItem(package_.get(), twins[1], &second[0]));
    EXPECT_EQ("second!", second);
}

TEST_F(SevenZipPackageTest, ExtractRefusesFolderAndForeignIndexes) {
    const std::vector<ListedItem> ours = ListedItems(L"lzma2-solid");
    const std::vector<ListedItem> theirs = ListedItems(L"bcj2");
    const PackageHandle other = OpenFromMemory(ArchiveBytes(L"bcj2"));
    ASSERT_TRUE(other);
    std::vector<char> destination(1 << 20);
    size_t foreign = 0;
    // Every file index of this package that names no file item of the other one.
    for (size_t i = 0; i < ours.size(); ++i) {
        // Skips this package's folders and indexes that are also file items in bcj2. The indexes
        // left are past the end of bcj2's listing or name folders there, and each must fail on the
        // bcj2 package.
        if (ours[i].folder || (i < theirs.size() && !theirs[i].folder)) continue;
        ++foreign;
        EXPECT_EQ(kSevenZipFailed, ExtractSevenZipItem(other.get(), static_cast<std::uint32_t>(i),
                                                       destination.data()))
            << i;
    }
    // At least six such indexes must have been tried, so the loop cannot pass by testing nothing.
    EXPECT_GT(foreign, 5u);
    EXPECT_EQ(kSevenZipFailed, ExtractSevenZipItem(package_.get(), 0xFFFFFFFF, destination.data()));
}

TEST_F(SevenZipPackageTest, EveryOperationWithoutHandleOrPathFails) {
    std::uint32_t index = kUntouchedIndex;
    SevenZipItemSize size = kUntouchedSize;
    char destination[8] = {};
    EXPECT_EQ(kSevenZipFailed, FindSevenZipItem(nullptr, L"mainWnd.xml", &index, &size));
    EXPECT_EQ(kSevenZipFailed, FindSevenZipItem(package_.get(), nullptr, &index, &size));
    EXPECT_EQ(kUntouchedIndex, index);
    EXPECT_EQ(kUntouchedSize.low, size.low);
    EXPECT_EQ(kSevenZipFailed, ExtractSevenZipItem(nullptr, 0, destination));
    EXPECT_EQ(kSevenZipFailed, CloseSevenZip(nullptr));
    // A null pointer with a nonzero size gives no handle, as does a null file path.
    EXPECT_EQ(nullptr, OpenSevenZipFromMemory(nullptr, 16));
    EXPECT_EQ(nullptr, OpenSevenZipFromFile(nullptr));
}

TEST_F(SevenZipPackageTest, CloseReleasesAnOpenPackage) {
    // release() hands ownership to CloseSevenZip, so the handle does not close the package a
    // second time.
    EXPECT_EQ(kSevenZipOk, CloseSevenZip(package_.release()));
}

TEST(SevenZipOpen, CallerMayReuseItsBytesRightAfterOpening) {
    const std::string original = ArchiveBytes(L"lzma2-solid");
    std::vector<char> bytes(original.begin(), original.end());
    const PackageHandle package(
        OpenSevenZipFromMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    // The caller's buffer is zeroed and freed before any read, so the later successful read shows
    // the package kept its own copy.
    std::fill(bytes.begin(), bytes.end(), '\0');
    bytes.clear();
    bytes.shrink_to_fit();
    ASSERT_TRUE(package);
    std::string bg;
    ASSERT_TRUE(ReadItem(package.get(), L"res\\mainWnd\\bg1.png", bg));
    EXPECT_TRUE(bg == TreeFileBytes(L"res/mainWnd/bg1.png"));
}

TEST(SevenZipOpen, BytesThatAreNoArchiveGiveNoHandleFromMemory) {
    const std::string archive = ArchiveBytes(L"lzma2-solid");
    // From memory, none of these gives a handle: another file's bytes, nothing, the 6-byte
    // signature, the first 32 bytes (a start header whose target is absent), and 4096 zeros.
    const std::string cases[] = {
        TreeFileBytes(L"res/common/long.txt"),
        std::string(),
        archive.substr(0, 6),   // the signature alone
        archive.substr(0, 32),  // the start header without what it points to
        std::string(4096, '\0'),
    };
    for (const std::string& bytes : cases) {
        EXPECT_FALSE(OpenFromMemory(bytes)) << bytes.size() << " bytes";
    }
}

TEST(SevenZipOpen, FileThatIsNoArchiveGivesHandleWithoutEntries) {
    testing_support::TempFolder folder;
    const std::string archive = ArchiveBytes(L"lzma2-solid");
    const std::string cases[] = {TreeFileBytes(L"res/common/long.txt"), std::string(),
                                 archive.substr(0, archive.size() / 2)};
    for (const std::string& bytes : cases) {
        const std::wstring path = folder / L"skin.7z";
        ASSERT_TRUE(testing_support::WriteFileBytes(path, bytes));
        const PackageHandle package(OpenSevenZipFromFile(path.c_str()));
        ASSERT_TRUE(package) << bytes.size() << " bytes";
        // From a file, unlike from memory, such input still opens a handle, but one with no
        // entries on which lookups fail.
        EXPECT_TRUE(package->entries.empty());
        std::uint32_t index = kUntouchedIndex;
        SevenZipItemSize size = kUntouchedSize;
        EXPECT_EQ(kSevenZipFailed, FindSevenZipItem(package.get(), L"mainWnd.xml", &index, &size));
    }
}

TEST(SevenZipOpen, FileIsClosedWhenTheOpenReturns) {
    testing_support::TempFolder folder;
    const std::string cases[] = {ArchiveBytes(L"lzma2-solid"), TreeFileBytes(L"mainWnd.xml")};
    for (const std::string& bytes : cases) {
        const std::wstring path = folder / L"skin.7z";
        ASSERT_TRUE(testing_support::WriteFileBytes(path, bytes));
        const PackageHandle package(OpenSevenZipFromFile(path.c_str()));
        ASSERT_TRUE(package);
        // The decoder's file stream shares no deletion: this fails while it is still open.
        EXPECT_TRUE(DeleteFileW(path.c_str())) << GetLastError();
    }
}

TEST(SevenZipOpen, FileThatCannotBeOpenedGivesNoHandle) {
    testing_support::TempFolder folder;
    const std::string archive = ArchiveBytes(L"lzma2-solid");
    // Devanagari has no form in any ANSI code page but UTF-8, where the path would open.
    const std::wstring noAnsiForm = folder / L"skin\u0950.7z";
    ASSERT_TRUE(testing_support::WriteFileBytes(noAnsiForm, archive));
    if (GetACP() != CP_UTF8) {
        EXPECT_EQ(nullptr, OpenSevenZipFromFile(noAnsiForm.c_str()));
    }
    // A missing file, a folder path and an empty path also give null.
    EXPECT_EQ(nullptr, OpenSevenZipFromFile((folder / L"missing.7z").c_str()));
    EXPECT_EQ(nullptr, OpenSevenZipFromFile(folder.Path().c_str()));
    EXPECT_EQ(nullptr, OpenSevenZipFromFile(L""));
}

TEST(SevenZipOpen, DamagedItemAndThoseAfterItAreMissing) {
    const std::vector<ListedItem> items = ListedItems(L"parts");
    ASSERT_EQ(3u, items.size());
    // Each part begins with "begin-<name>-"; damage the stored bytes of the middle one.
    const std::wstring& middle = items[1].path;
    // The marker uses the middle item's path without its last four characters.
    const std::string marker = "begin-" + std::string(middle.begin(), middle.end() - 4) + "-";
    std::string bytes = ArchiveBytes(L"parts");
    const size_t at = bytes.find(marker);
    ASSERT_NE(std::string::npos, at);
    // Flips one bit 100 bytes past the marker, inside the middle item's stored bytes.
    bytes[at + marker.size() + 100] ^= 0x10;

    const PackageHandle package = OpenFromMemory(bytes);
    ASSERT_TRUE(package);
    std::string first;
    ASSERT_TRUE(ReadItem(package.get(), items[0].path, first));
    // The item before the damage still reads and starts with its own marker.
    EXPECT_EQ(0u,
              first.find("begin-" + std::string(items[0].path.begin(), items[0].path.end() - 4)));
    std::string missing;
    EXPECT_FALSE(ReadItem(package.get(), items[1].path, missing));
    EXPECT_FALSE(ReadItem(package.get(), items[2].path, missing));
    // Neither the damaged item nor the one after it can be read, and only the first item is left
    // in entries.
    EXPECT_EQ(1u, package->entries.size());
}

}  // namespace
