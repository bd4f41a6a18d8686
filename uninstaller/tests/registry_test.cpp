// The registry walk that removes a key with all its subkeys.
#include "RegOperator.h"
#include "RegistryFixture.h"
#include "win32/UniqueHandle.h"
#include "windowed/FinishCleanup.h"

#include <gtest/gtest.h>
#include <winternl.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

using clearvo_test::CreateKeys;
using clearvo_test::KeyExists;
using clearvo_test::TestKey;

namespace {

constexpr size_t kCapacity = Utils::RegOperator::kKeyPathCapacity;

// Runs the walk on `path` in a buffer of the size callers give it.
bool DeleteNode(const std::wstring& path, std::wstring* pathAfter = nullptr) {
    std::vector<wchar_t> buffer(kCapacity, L'\0');
    path.copy(buffer.data(), path.size());
    const bool result = Utils::RegOperator::RegDelnodeRecurse(HKEY_CURRENT_USER, buffer.data());
    if (pathAfter != nullptr) *pathAfter = buffer.data();
    return result;
}

// The key at `path` itself, a link not followed.
bool LinkExists(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

struct TreeCase {
    const char* name;
    std::vector<std::wstring> keys;  // below the target
    const wchar_t* suffix;           // appended to the target path given to the walk
};

void PrintTo(const TreeCase& c, std::ostream* out) { *out << c.name; }

class RegDelnodeTreeTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(RegDelnodeTreeTest, RemovesTheWholeTreeAndLeavesItsSibling) {
    const TreeCase& c = GetParam();
    TestKey root;
    const std::wstring target = root / L"target";
    ASSERT_TRUE(CreateKeys(root.Path(), {L"target", L"sibling\\child", L"targetX"}));
    for (const std::wstring& key : c.keys) ASSERT_TRUE(CreateKeys(target, {key}));

    std::wstring pathAfter;
    EXPECT_TRUE(DeleteNode(target + c.suffix, &pathAfter));
    EXPECT_FALSE(KeyExists(target));
    EXPECT_TRUE(KeyExists(root / L"sibling\\child"));
    EXPECT_TRUE(KeyExists(root / L"targetX"));
    // The caller's buffer holds the key's path again, without a trailing separator.
    EXPECT_EQ(pathAfter, c.keys.empty() ? target + c.suffix : target);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, RegDelnodeTreeTest,
    ::testing::Values(TreeCase{"LeafKey", {}, L""},
                      TreeCase{"OneChild", {L"a"}, L""},
                      TreeCase{"NestedDepthFirst", {L"a\\b\\c\\d", L"a\\b2", L"e", L"e\\f\\g"}, L""},
                      TreeCase{"ManySiblings", {L"s0", L"s1", L"s2", L"s3", L"s4", L"s5", L"s6", L"s7\\x"}, L""},
                      TreeCase{"TrailingSeparator", {L"a\\b", L"c"}, L"\\"}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

TEST(RegDelnodeTest, AMissingKeyCountsAsRemoved) {
    TestKey root;
    ASSERT_TRUE(CreateKeys(root.Path(), {L""}));
    EXPECT_TRUE(DeleteNode(root / L"missing"));
    EXPECT_TRUE(KeyExists(root.Path()));
}

TEST(RegDelnodeTest, ASubkeyItCannotDeleteStopsTheKeysAboveIt) {
    TestKey root;
    const std::wstring target = root / L"target";
    // Two long names put the lowest key's path beyond the walk's buffer, so the walk cannot
    // name it, cannot delete it, and so cannot delete any key above it either.
    const std::wstring deep = L"k" + std::wstring(250, L'x');
    const std::wstring deeper = L"m" + std::wstring(250, L'y');
    ASSERT_TRUE(CreateKeys(target, {L"a\\aa\\inner", L"a\\" + deep + L"\\" + deeper, L"a\\zz", L"b"}));
    ASSERT_GT((target + L"\\a\\" + deep + L"\\" + deeper).size(), kCapacity);

    EXPECT_FALSE(DeleteNode(target));
    EXPECT_FALSE(KeyExists(target + L"\\a\\aa")) << "keys walked before the blocking one go";
    EXPECT_TRUE(KeyExists(target + L"\\a\\" + deep + L"\\" + deeper));
    EXPECT_TRUE(KeyExists(target + L"\\a\\zz")) << "the walk stops at the blocking key";
    EXPECT_TRUE(KeyExists(target + L"\\b"));
    EXPECT_TRUE(KeyExists(target));
}

// A link under the key leads to a key outside it: the link goes as a link, the key it leads
// to stays with everything in it.
TEST(RegDelnodeTest, ALinkUnderTheKeyIsRemovedAndNotFollowed) {
    TestKey root;
    ASSERT_TRUE(CreateKeys(root.Path(), {L"outside\\child", L"walked\\plain"}));
    if (!clearvo_test::CreateLink(root / L"walked\\link", root / L"outside")) {
        GTEST_SKIP() << "this system makes no registry links here";
    }
    ASSERT_TRUE(KeyExists(root / L"walked\\link\\child")) << "the link leads to the outside key";

    EXPECT_TRUE(DeleteNode(root / L"walked"));
    EXPECT_FALSE(KeyExists(root / L"walked"));
    EXPECT_TRUE(KeyExists(root / L"outside"));
    EXPECT_TRUE(KeyExists(root / L"outside\\child"));
}

// The key given to the walk is itself a link: only the link goes.
TEST(RegDelnodeTest, AKeyThatIsALinkIsRemovedAsALink) {
    TestKey root;
    ASSERT_TRUE(CreateKeys(root.Path(), {L"outside\\child", L"leaf"}));
    if (!clearvo_test::CreateLink(root / L"link", root / L"outside") ||
        !clearvo_test::CreateLink(root / L"leafLink", root / L"leaf")) {
        GTEST_SKIP() << "this system makes no registry links here";
    }
    EXPECT_TRUE(DeleteNode(root / L"link"));
    EXPECT_TRUE(DeleteNode(root / L"leafLink"));
    EXPECT_TRUE(KeyExists(root / L"outside\\child"));
    EXPECT_TRUE(KeyExists(root / L"leaf"));
    EXPECT_FALSE(LinkExists(root / L"link"));
    EXPECT_FALSE(LinkExists(root / L"leafLink"));
}

// A subkey whose name holds a NUL, made and removed through the native calls: the registry
// calls take names that end at their first NUL and cannot name it.
class NulNamedKey {
public:
    NulNamedKey(const std::wstring& parentPath, std::wstring name) : name_(std::move(name)) {
        using CreateKeyFunction = LONG(NTAPI*)(HANDLE*, ACCESS_MASK, OBJECT_ATTRIBUTES*, ULONG, UNICODE_STRING*,
                                               ULONG, ULONG*);
        const auto createKey = reinterpret_cast<CreateKeyFunction>(
            reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtCreateKey")));
        HKEY parent = nullptr;
        if (createKey == nullptr ||
            RegOpenKeyExW(HKEY_CURRENT_USER, parentPath.c_str(), 0, KEY_CREATE_SUB_KEY, &parent) != ERROR_SUCCESS) {
            return;
        }
        const USHORT bytes = static_cast<USHORT>(name_.size() * sizeof(wchar_t));
        UNICODE_STRING text{bytes, bytes, name_.data()};
        OBJECT_ATTRIBUTES attributes{};
        attributes.Length = sizeof(attributes);
        attributes.RootDirectory = parent;
        attributes.ObjectName = &text;
        attributes.Attributes = OBJ_CASE_INSENSITIVE;
        HANDLE key = nullptr;
        if (createKey(&key, DELETE | KEY_READ, &attributes, 0, nullptr, 0, nullptr) == 0) key_.Reset(key);
        RegCloseKey(parent);
    }
    ~NulNamedKey() {
        if (!key_) return;
        using DeleteKeyFunction = LONG(NTAPI*)(HANDLE);
        const auto deleteKey = reinterpret_cast<DeleteKeyFunction>(
            reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
        if (deleteKey != nullptr) deleteKey(key_.Get());
    }
    NulNamedKey(const NulNamedKey&) = delete;
    NulNamedKey& operator=(const NulNamedKey&) = delete;
    bool Made() const { return key_.Valid(); }

private:
    std::wstring name_;
    win32::UniqueHandle key_;
};

// Read only up to its NUL, the name would lead the walk to a missing key, which counts as
// removed, and the walk would find the same subkey first again for ever.
TEST(RegDelnodeTest, ASubkeyNameHoldingANulStopsTheWalk) {
    TestKey root;
    const std::wstring target = root / L"target";
    ASSERT_TRUE(CreateKeys(target, {L""}));
    const NulNamedKey odd(target, std::wstring(L"ab\0cd", 5));
    if (!odd.Made()) GTEST_SKIP() << "this system makes no key names with a NUL";

    struct Walk {
        std::wstring path;
        bool result = true;
    } walk{target};
    const auto run = [](void* parameter) -> DWORD {
        Walk* w = static_cast<Walk*>(parameter);
        w->result = DeleteNode(w->path);
        return 0;
    };
    const win32::UniqueHandle thread(CreateThread(nullptr, 0, run, &walk, 0, nullptr));
    ASSERT_TRUE(thread.Valid());
    const DWORD waited = WaitForSingleObject(thread.Get(), 30000);
    if (waited != WAIT_OBJECT_0) TerminateThread(thread.Get(), 1);
    ASSERT_EQ(waited, static_cast<DWORD>(WAIT_OBJECT_0)) << "the walk did not end";
    EXPECT_FALSE(walk.result);
    EXPECT_TRUE(KeyExists(target));
}

TEST(RemoveProductKeyTest, RemovesTheProductKeyWithItsSubkeysOnly) {
    const std::wstring product = L"Software\\TarnelSoft\\lumetra";
    const std::wstring neighbour = L"Software\\TarnelSoft\\ClearvoTestNeighbour";
    if (KeyExists(product)) GTEST_SKIP() << "the product key exists outside the test";
    ASSERT_TRUE(CreateKeys(product, {L"", L"Settings\\Recent\\Deep", L"Sensors"}));
    ASSERT_TRUE(CreateKeys(neighbour, {L""}));

    EXPECT_TRUE(RemoveProductKey());
    EXPECT_FALSE(KeyExists(product));
    EXPECT_TRUE(KeyExists(neighbour));

    clearvo_test::DeleteTree(neighbour);
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\TarnelSoft");
}

}  // namespace
