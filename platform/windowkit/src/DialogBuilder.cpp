/*
 * Builds a control tree from an XML skin. The bytes come from the resource package or a file and
 * are parsed by pugixml. The Window element's attributes configure the paint manager, Font
 * children register fonts, and the first child element that builds a control becomes the root,
 * built recursively. Built-in element names map to controls directly; other names go to the
 * callback. Each control gets the manager before its attributes are applied, so setters that
 * repaint or relayout reach it.
 */
#include "windowkit/DialogBuilder.h"

#include <vector>

#include <pugixml.hpp>

#include "AttributeText.h"
#include "FileBytes.h"
#include "ResourcePackage.h"
#include "windowkit/ButtonUI.h"
#include "windowkit/ContainerUI.h"
#include "windowkit/HorizontalLayoutUI.h"
#include "windowkit/LabelUI.h"
#include "windowkit/PaintManagerUI.h"
#include "windowkit/ProgressUI.h"
#include "windowkit/TabLayoutUI.h"
#include "windowkit/VerticalLayoutUI.h"

namespace DuiLib {
namespace {

// A skin file larger than this is refused.
constexpr std::size_t kMaxSkinFileSize = 4 * 1024 * 1024;

std::unique_ptr<CControlUI> CreateBuiltInControl(const std::wstring& name) {
    // Element names are matched case-sensitively, so "button" is not a Button.
    if (name == L"Control") return std::make_unique<CControlUI>();
    if (name == L"Container") return std::make_unique<CContainerUI>();
    if (name == L"VerticalLayout") return std::make_unique<CVerticalLayoutUI>();
    if (name == L"HorizontalLayout") return std::make_unique<CHorizontalLayoutUI>();
    if (name == L"TabLayout") return std::make_unique<CTabLayoutUI>();
    if (name == L"Label") return std::make_unique<CLabelUI>();
    if (name == L"Button") return std::make_unique<CButtonUI>();
    if (name == L"Progress") return std::make_unique<CProgressUI>();
    return nullptr;
}

// Builds the control of `node` with its children; null for an element that names no control.
std::unique_ptr<CControlUI> BuildControl(const pugi::xml_node& node, IDialogBuilderCallback* callback,
                                         CPaintManagerUI* manager) {
    const std::wstring elementName = node.name();
    std::unique_ptr<CControlUI> control = CreateBuiltInControl(elementName);
    if (!control && callback != nullptr) {
        // The callback's raw pointer is taken over by unique_ptr, so the callback must return an
        // object made with new that it does not delete itself.
        control.reset(callback->CreateControl(elementName.c_str()));
    }
    if (!control) {
        return nullptr;
    }
    // The parent stays null for now; Add later sets the container as parent.
    control->SetManager(manager, nullptr);
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        control->SetAttribute(attribute.name(), attribute.value());
    }
    // Child elements are read only for containers; children of a Label or Button are ignored.
    if (auto* container = dynamic_cast<CContainerUI*>(control.get())) {
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (std::unique_ptr<CControlUI> built = BuildControl(child, callback, manager)) {
                // An element that builds no control is dropped together with all its descendants.
                container->Add(std::move(built));
            }
        }
    }
    return control;
}

void ApplyWindowElement(const pugi::xml_node& window, CPaintManagerUI* manager) {
    for (const pugi::xml_attribute& attribute : window.attributes()) {
        const std::wstring name = attribute.name();
        const std::wstring value = attribute.value();
        if (name == L"size") {
            const SIZE size = ParseSize(value);
            manager->SetInitSize(size.cx, size.cy);
        } else if (name == L"caption") {
            manager->SetCaptionRect(ParseRect(value));
        } else if (name == L"roundcorner") {
            const SIZE corner = ParseSize(value);
            manager->SetRoundCorner(corner.cx, corner.cy);
        } else {
            // Every other Window attribute, a misspelt known name included, goes to the manager as
            // a custom attribute.
            manager->AddWindowCustomAttribute(name, value);
        }
    }
}

void AddFont(const pugi::xml_node& font, CPaintManagerUI* manager) {
    // A missing id gives -1 and a missing size gives 12. Each flag is false unless its value is
    // "true".
    manager->AddFont(font.attribute(L"id").as_int(-1), font.attribute(L"name").value(),
                     font.attribute(L"size").as_int(12), ParseBool(font.attribute(L"bold").value()),
                     ParseBool(font.attribute(L"underline").value()), ParseBool(font.attribute(L"italic").value()),
                     ParseBool(font.attribute(L"default").value()));
}

}  // namespace

std::unique_ptr<CControlUI> CDialogBuilder::Create(const std::wstring& skinFile, int resourceKind,
                                                   IDialogBuilderCallback* callback, CPaintManagerUI* manager) {
    std::vector<BYTE> bytes;
    bool read = false;
    if (resourceKind == kResourcePackage || resourceKind == kResourcePackageFile) {
        read = ResourcePackage::ReadItem(skinFile, kMaxSkinFileSize, bytes);
    } else {
        // A relative name is joined to the resource path by plain concatenation, with no separator
        // added.
        const std::wstring path = IsAbsolutePath(skinFile) ? skinFile : CPaintManagerUI::GetResourcePath() + skinFile;
        read = ReadFileBytes(path, kMaxSkinFileSize, bytes);
    }
    return read ? CreateFromBuffer(bytes.data(), bytes.size(), callback, manager) : nullptr;
}

std::unique_ptr<CControlUI> CDialogBuilder::CreateFromBuffer(const void* data, std::size_t size,
                                                             IDialogBuilderCallback* callback,
                                                             CPaintManagerUI* manager) {
    // No manager gives null, since window attributes and fonts have nowhere to go.
    if (data == nullptr || size == 0 || manager == nullptr) {
        return nullptr;
    }
    pugi::xml_document document;
    if (!document.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto)) {
        return nullptr;
    }
    // Only a top-level Window element is accepted; any other root element gives null.
    const pugi::xml_node window = document.child(L"Window");
    if (!window) {
        return nullptr;
    }
    // Window attributes stay applied even if no root control is built afterwards.
    ApplyWindowElement(window, manager);
    std::unique_ptr<CControlUI> root;
    for (const pugi::xml_node& child : window.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        // Fonts are registered wherever they appear among Window's children, even after the root.
        // If the first other element builds nothing, the next one is tried, and elements after a
        // built root are ignored.
        if (std::wstring(child.name()) == L"Font") {
            AddFont(child, manager);
        } else if (!root) {
            root = BuildControl(child, callback, manager);
        }
    }
    return root;
}

}  // namespace DuiLib
