#pragma once
// Notification maps: a static table per class of (type, control name, handler) entries that
// falls back to the base class's table.
#include <cstddef>
#include <string>

#include "windowkit/KitTypes.h"

namespace DuiLib {

class CNotifyPump;

using NotifyHandler = void (CNotifyPump::*)(TNotifyUI&);

struct NotifyMapEntry {
    LPCWSTR type;         // notification type
    LPCWSTR controlName;  // sender's name; null or empty: any control
    NotifyHandler handler;
};

struct NotifyMap {
    const NotifyMap* base;
    const NotifyMapEntry* entries;
    std::size_t count;
};

class CNotifyPump {
public:
    virtual ~CNotifyPump() = default;

    // Calls the handler of the first entry that matches, searching this class's map and then
    // the base maps; false when none matches.
    bool NotifyPump(TNotifyUI& msg);

protected:
    virtual const NotifyMap* GetNotifyMap() const;
    static const NotifyMap notifyMap_;
};

}  // namespace DuiLib

// In a class that has a notification map; the declarations after it are protected.
#define DUI_DECLARE_NOTIFY_MAP()                          \
protected:                                                \
    const ::DuiLib::NotifyMap* GetNotifyMap() const override; \
    static const ::DuiLib::NotifyMapEntry notifyEntries_[];  \
    static const ::DuiLib::NotifyMap notifyMap_

// In the class's source file: DUI_BEGIN_NOTIFY_MAP(CMyWnd, WindowImplBase)
//   DUI_NOTIFY(L"click", &CMyWnd::OnControlClick) ... DUI_END_NOTIFY_MAP(CMyWnd, WindowImplBase)
#define DUI_BEGIN_NOTIFY_MAP(theClass, baseClass) \
    const ::DuiLib::NotifyMapEntry theClass::notifyEntries_[] = {
#define DUI_NOTIFY(type, handler) \
    {type, nullptr, static_cast<::DuiLib::NotifyHandler>(handler)},
#define DUI_NOTIFY_NAME(type, name, handler) \
    {type, name, static_cast<::DuiLib::NotifyHandler>(handler)},
#define DUI_END_NOTIFY_MAP(theClass, baseClass)                                              \
    };                                                                                      \
    const ::DuiLib::NotifyMap theClass::notifyMap_ = {                                      \
        &baseClass::notifyMap_, theClass::notifyEntries_,                                   \
        sizeof(theClass::notifyEntries_) / sizeof(theClass::notifyEntries_[0])};            \
    const ::DuiLib::NotifyMap* theClass::GetNotifyMap() const { return &theClass::notifyMap_; }
