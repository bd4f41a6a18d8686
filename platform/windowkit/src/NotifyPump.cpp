/*
 * Passes a notification to the first handler whose entry matches its type and, where given, its
 * sender's name. The search walks the maps from GetNotifyMap through each map's base link; the
 * base map here is empty.
 */
#include "windowkit/NotifyPump.h"

#include "windowkit/ControlUI.h"

namespace DuiLib {

const NotifyMap CNotifyPump::notifyMap_ = {nullptr, nullptr, 0};

const NotifyMap* CNotifyPump::GetNotifyMap() const {
    return &notifyMap_;
}

bool CNotifyPump::NotifyPump(TNotifyUI& msg) {
    // Maps earlier in the chain and earlier entries win; only one handler runs.
    for (const NotifyMap* map = GetNotifyMap(); map != nullptr; map = map->base) {
        for (std::size_t i = 0; i < map->count; ++i) {
            const NotifyMapEntry& entry = map->entries[i];
            if (msg.sType != entry.type) {
                continue;
            }
            // Null or empty names match any sender, even a null one.
            const bool anyControl = entry.controlName == nullptr || entry.controlName[0] == L'\0';
            if (!anyControl && (msg.pSender == nullptr || msg.pSender->GetName() != entry.controlName)) {
                continue;
            }
            (this->*entry.handler)(msg);
            return true;
        }
    }
    return false;
}

}  // namespace DuiLib
