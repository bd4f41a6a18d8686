#pragma once
// Builds a window's control tree from an XML skin.
//
// <Window size="600,400" caption="0,0,0,35" roundcorner="2,2" other="kept by name">
//   <Font id="0" name="Arial" size="14" bold="false" underline="false" italic="false" default="true"/>
//   <VerticalLayout name="root" bkimage="res\bg.png"> ...controls... </VerticalLayout>
// </Window>
//
// Controls: Control (a picture: background colour or image), Container, VerticalLayout,
// HorizontalLayout, TabLayout, Label, Button, Progress; any other element is offered to the
// builder callback and skipped when it gives nothing.
#include <cstddef>
#include <memory>
#include <string>

#include "windowkit/ControlUI.h"
#include "windowkit/KitTypes.h"

namespace DuiLib {

class CPaintManagerUI;

class CDialogBuilder {
public:
    // Reads `skinFile` from the resource package (for the package kinds) or from the resource
    // path (plain files) and builds it. Null when the skin cannot be read or parsed or holds no
    // control.
    std::unique_ptr<CControlUI> Create(const std::wstring& skinFile, int resourceKind,
                                       IDialogBuilderCallback* callback, CPaintManagerUI* manager);
    // Builds from the bytes of a skin file (UTF-8 or UTF-16 with its byte order mark).
    std::unique_ptr<CControlUI> CreateFromBuffer(const void* data, std::size_t size,
                                                 IDialogBuilderCallback* callback, CPaintManagerUI* manager);
};

}  // namespace DuiLib
