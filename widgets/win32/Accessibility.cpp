#include "widgets/Accessibility.h"

#include "widgets/TControl.h"
#include "widgets/win32/Win32.h"
// after windows.h
#include <initguid.h>
#include <oleacc.h>

namespace {

// UI Automation's LiveSetting property, which the MinGW headers do not name.
DEFINE_GUID(kLiveSettingProperty, 0xc12bcd8e, 0x2a8e, 0x4950, 0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d,
            0x58, 0xeb);
constexpr int kPolite = 1;

// The system's store of properties that screen readers read from a window, made once; nullptr
// where there is none (COM not there, or an old system).
IAccPropServices* PropertyStore() {
  static IAccPropServices* const store = [] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // the window's thread; S_FALSE if done
    IAccPropServices* made = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&made))))
      return static_cast<IAccPropServices*>(nullptr);
    return made;
  }();
  return store;
}

}  // namespace

void SetAccessibleName(HWND window, std::string_view name) {
  if (IAccPropServices* store = PropertyStore()) {
    const std::wstring text = Widen(name);
    store->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                          text.c_str());
  }
}

// A polite live region whose change the screen reader reads out when it is told, wherever the
// focus is.
void Announce(TControl& control, std::string_view /*text*/) {
  HWND window = Hwnd(control);
  if (IAccPropServices* store = PropertyStore()) {
    VARIANT polite;
    VariantInit(&polite);
    polite.vt = VT_I4;
    polite.lVal = kPolite;
    store->SetHwndProp(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty,
                       polite);
  }
  NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, window, OBJID_CLIENT, CHILDID_SELF);
}
