#include "widgets/TForm.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "widgets/BackgroundWork.h"
#include "widgets/FormatSettings.h"
#include "widgets/Placement.h"
#include "widgets/TApplication.h"
#include "widgets/TButton.h"
#include "widgets/TLabel.h"
#include "widgets/TListView.h"
#include "widgets/TRadioGroup.h"
#include "widgets/win32/Win32.h"

namespace {

// On a window that belongs to another: that window.
constexpr const wchar_t* kOwnerProperty = L"widgets.owner";

// Closes the windows that belong to `owner`.
BOOL CALLBACK CloseBelonging(HWND window, LPARAM owner) {
  if (GetPropW(window, kOwnerProperty) == reinterpret_cast<HANDLE>(owner))
    SendMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

}  // namespace

class TForm::TNativeForm {
 public:
  // Not a system owner: an owned window is kept in front of its owner and has no task-bar
  // entry of its own. `owner` is only remembered, to close this window with it.
  TNativeForm(TForm& form, HWND owner) : owned(owner != nullptr), form_(form) {
    Register();
    window = CreateWindowExW(0, kClass, L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                             GetModuleHandleW(nullptr), this);
    if (owner != nullptr) SetPropW(window, kOwnerProperty, owner);
  }
  ~TNativeForm() {
    if (window != nullptr) RemovePropW(window, kOwnerProperty);
    if (window != nullptr) DestroyWindow(window);
    if (font != nullptr) DeleteObject(font);
  }
  TNativeForm(const TNativeForm&) = delete;
  TNativeForm& operator=(const TNativeForm&) = delete;

  void SetFont(std::wstring face, int pixels) {
    HFONT created = CreateFormFont(face, pixels);
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
      SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(created), TRUE);
    if (font != nullptr) DeleteObject(font);
    font = created;
    face_ = std::move(face);
    fontPixels = pixels;
  }

  HWND window = nullptr;
  const bool owned;
  HFONT font = nullptr;
  int fontPixels = 11;
  double scale = 1.0;
  UINT dpi = 96;
  bool placed = false;
  POINT designedPlace{0, 0};

 private:
  static constexpr const wchar_t* kClass = L"TForm";

  static void Register() {
    static const bool registered = [] {
      // The program's icon is the first in its resources; the system's otherwise.
      HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
      if (icon == nullptr) icon = LoadIconW(nullptr, IDI_APPLICATION);
      return RegisterWindowClass(kClass, Procedure, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                 icon);
    }();
    (void)registered;
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* self =
          static_cast<TNativeForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
      self->window = window;
    }
    auto* self = reinterpret_cast<TNativeForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    // No exception crosses the window procedure.
    try {
      LRESULT result = 0;
      if (self->Handle(message, wParam, lParam, result)) return result;
    } catch (...) {
      TApplication::HandleException();
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
      case WM_COMMAND:
        return Command(wParam, lParam);
      case WM_CLOSE:
        ShowWindow(window, SW_HIDE);
        EnumThreadWindows(GetCurrentThreadId(), CloseBelonging, reinterpret_cast<LPARAM>(window));
        // Closing a window that belongs to another ends nothing.
        if (!owned) StopBackgroundWork();
        CallEvent(
            [this](TObject*) {
              if (form_.OnClosed) form_.OnClosed();
            },
            &form_);
        return true;
      case WM_ACTIVATE:
        Activate(wParam);
        return true;
      case WM_GETMINMAXINFO: {
        if (form_.minimumClient_ == TSize{}) return false;
        RECT frame{0, 0, form_.minimumClient_.width, form_.minimumClient_.height};
        AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0, DpiOf(window));
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        limits.ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
        return true;
      }
      case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) {
          form_.ApplyAnchors({LOWORD(lParam), HIWORD(lParam)});
          // The controls moved: the background where they stood and each of them, in that
          // order, so that no control is painted over by the background after it.
          RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
        return false;
      case WM_NOTIFY: {
        const auto& notice = *reinterpret_cast<const NMHDR*>(lParam);
        auto* control =
            reinterpret_cast<TControl*>(GetWindowLongPtrW(notice.hwndFrom, GWLP_USERDATA));
        if (auto* list = dynamic_cast<TListView*>(control)) {
          result = ListViewNotice(*list, notice);
          return true;
        }
        return false;
      }
      case WM_CONTEXTMENU:
        return reinterpret_cast<HWND>(wParam) == window && ShowBackgroundMenu(window, lParam);
      case WM_GETFONT:
        result = reinterpret_cast<LRESULT>(font);
        return true;
      case WM_SETTINGCHANGE:
        ReadFormatSettings();
        return false;
      case WM_DPICHANGED:
        Rescale(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return true;
      default:
        return false;
    }
  }

  bool Command(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
      auto* control = reinterpret_cast<TControl*>(
          GetWindowLongPtrW(reinterpret_cast<HWND>(lParam), GWLP_USERDATA));
      // A screen reader's press can reach a button while its window takes no input.
      if (auto* button = dynamic_cast<TButton*>(control); button && !BackgroundWorkRunning())
        CallEvent(button->OnClick, button);
      return true;
    }
    // Esc, as the dialog manager reports it.
    if (LOWORD(wParam) == IDCANCEL && lParam == 0 && form_.closesOnEscape_) {
      SendMessageW(window, WM_CLOSE, 0, 0);
      return true;
    }
    return false;
  }

  // As a dialog does: the focus leaves with the window and comes back to where it was.
  void Activate(WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
      HWND focus = GetFocus();
      if (focus != nullptr && IsChild(window, focus)) lastFocus_ = focus;
    } else if (!HIWORD(wParam)) {
      HWND focus = lastFocus_ != nullptr && IsWindow(lastFocus_)
                       ? lastFocus_
                       : GetNextDlgTabItem(window, nullptr, FALSE);
      if (focus != nullptr) SetFocus(focus);
    }
  }

  // Everything in proportion to the new dpi; the system suggests the window's new place.
  void Rescale(UINT newDpi, const RECT& suggested) {
    const double ratio = static_cast<double>(newDpi) / dpi;
    dpi = newDpi;
    scale *= ratio;
    form_.scale_ = scale;
    form_.minimumClient_ = {static_cast<int>(std::lround(form_.minimumClient_.width * ratio)),
                            static_cast<int>(std::lround(form_.minimumClient_.height * ratio))};
    SetFont(face_, std::max(1, static_cast<int>(std::lround(fontPixels * ratio))));
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      RECT place;
      GetWindowRect(child, &place);
      MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
      const auto at = [ratio](LONG v) { return static_cast<int>(std::lround(v * ratio)); };
      SetWindowPos(child, nullptr, at(place.left), at(place.top), at(place.right - place.left),
                   at(place.bottom - place.top), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    form_.outerSize_ = {suggested.right - suggested.left, suggested.bottom - suggested.top};
    SetWindowPos(window, nullptr, suggested.left, suggested.top, form_.outerSize_.width,
                 form_.outerSize_.height, SWP_NOZORDER | SWP_NOACTIVATE);
    // Labels fit their text in the new font.
    for (const auto& control : form_.controls_)
      if (auto* label = dynamic_cast<TLabel*>(control.get())) label->SetCaption(label->Caption());
  }

  TForm& form_;
  std::wstring face_ = L"MS Sans Serif";
  HWND lastFocus_ = nullptr;
};

TForm::TForm() : native_(std::make_unique<TNativeForm>(*this, nullptr)) {}

TForm::TForm(TForm& owner) : native_(std::make_unique<TNativeForm>(*this, Hwnd(owner))) {}

// The controls' windows are children of the form's and go with it.
TForm::~TForm() {
  controls_.clear();
}

TNativeHandle* TForm::Handle() const {
  return ToHandle(native_->window);
}

std::string TForm::Caption() const {
  return WindowText(native_->window);
}

void TForm::SetCaption(std::string_view caption) {
  SetWindowText(native_->window, caption);
}

void TForm::Show() {
  if (!native_->placed) {
    // The designed place, or as near to it as keeps the whole window on the screen.
    native_->placed = true;
    const RECT work = WorkAreaOf(native_->window);
    const TRect place = FitOnto(
        {native_->designedPlace.x, native_->designedPlace.y, outerSize_.width, outerSize_.height},
        ToRect(work));
    SetWindowPos(native_->window, nullptr, place.left, place.top, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(native_->window, SW_SHOW);
  SetForegroundWindow(native_->window);
}

void TForm::ShowBeside(const TForm& other) {
  if (!IsWindowVisible(native_->window)) {
    native_->placed = true;
    RECT beside;
    GetWindowRect(other.native_->window, &beside);
    RECT least{0, 0, minimumClient_.width, minimumClient_.height};
    AdjustWindowRectExForDpi(&least, WS_OVERLAPPEDWINDOW, FALSE, 0, DpiOf(native_->window));
    const TBesidePlace place =
        PlaceBeside(ToRect(beside), {least.right - least.left, least.bottom - least.top},
                    outerSize_, ToRect(WorkAreaOf(other.native_->window)));
    outerSize_ = {place.rect.width, place.rect.height};
    SetWindowPos(native_->window, nullptr, place.rect.left, place.rect.top, place.rect.width,
                 place.rect.height, SWP_NOZORDER | SWP_NOACTIVATE);
    // Laid out for its client area even where the size did not change, which sends no WM_SIZE.
    RECT client;
    GetClientRect(native_->window, &client);
    ApplyAnchors({client.right, client.bottom});
    ShowWindow(native_->window, SW_SHOW);
  }
  SetForegroundWindow(native_->window);
}

bool TForm::Visible() const {
  return IsWindowVisible(native_->window) != FALSE;
}

void TForm::Close() {
  SendMessageW(native_->window, WM_CLOSE, 0, 0);
}

void TForm::SetMinimumClientSize(TSize client) {
  minimumClient_ = client;
}

void TForm::SetClosesOnEscape(bool closes) {
  closesOnEscape_ = closes;
}

double TForm::DesignScale(int left, int top, int designDpi) const {
  // Placed there, the window takes that monitor's dpi.
  MoveWindow(native_->window, left, top, 1, 1, FALSE);
  native_->dpi = DpiOf(native_->window);
  native_->scale = static_cast<double>(native_->dpi) / designDpi;
  return native_->scale;
}

void TForm::SetFont(const std::string& name, int pixelHeight) {
  native_->SetFont(Widen(name), pixelHeight);
}

void TForm::Place(int left, int top, TSize outer) {
  native_->designedPlace = {left, top};
  SetWindowPos(native_->window, nullptr, left, top, outer.width, outer.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Tab follows the z-order, and a screen reader names a field after the static text just
// before it: each label goes right before its field, a group's frame before its items.
void TForm::SetTabOrder(const std::vector<TControl*>& chain) {
  std::vector<HWND> order;
  for (TControl* control : chain) {
    if (HWND label = LabelOf(Hwnd(*control))) order.push_back(label);
    order.push_back(Hwnd(*control));
    if (auto* group = dynamic_cast<TRadioGroup*>(control))
      for (int i = 0; i < group->ItemCount(); ++i) order.push_back(ItemHwnd(*group, i));
  }
  HWND after = HWND_TOP;
  for (HWND window : order) {
    SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = window;
  }
}
