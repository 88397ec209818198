// Builds a form's controls from its layout file (JSON): a form object with its caption, place,
// size, design resolution and font, and a list of controls, each with its name, class, place,
// size, texts, tab order and events. Places and sizes are 96-dpi pixels unless the layout's
// PixelsPerInch says otherwise.
#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "widgets/TButton.h"
#include "widgets/TEdit.h"
#include "widgets/TForm.h"
#include "widgets/TLabel.h"
#include "widgets/TListView.h"
#include "widgets/TPaintBox.h"
#include "widgets/TRadioGroup.h"

namespace {

using nlohmann::json;
using TFactory = std::unique_ptr<TControl> (*)(std::string name, TForm& parent);

// What ApplyLayout needs to know of a control class: how to make one, and which properties its
// layout object may have.
struct TClassInfo {
  TFactory create;
  std::set<std::string, std::less<>> properties;  // beyond the ones every control has
};

// Gives the constructors of all the classes one signature, so that a plain function pointer can
// stand for each in the table.
template <class TClass>
std::unique_ptr<TControl> Create(std::string name, TForm& parent) {
  return std::make_unique<TClass>(std::move(name), parent);
}

// These property sets also guard the static_casts further down: "Text" gets past CheckKeys only
// for a TEdit, "Items" only for a TRadioGroup and "FocusControl" only for a TLabel. Giving one of
// them to a second class means changing its cast too.
const std::map<std::string, TClassInfo, std::less<>>& Classes() {
  static const std::map<std::string, TClassInfo, std::less<>> classes = {
      {std::string(TLabel::kClassName), {Create<TLabel>, {"Caption", "FocusControl"}}},
      {std::string(TEdit::kClassName), {Create<TEdit>, {"Text"}}},
      {std::string(TButton::kClassName), {Create<TButton>, {"Caption", "OnClick"}}},
      {std::string(TRadioGroup::kClassName), {Create<TRadioGroup>, {"Caption", "Items"}}},
      {std::string(TListView::kClassName), {Create<TListView>, {"OnSelectItem"}}},
      {std::string(TPaintBox::kClassName), {Create<TPaintBox>, {"OnPaint"}}},
  };
  return classes;
}

// TabOrder and Anchors may be left out; the other six are read for every control, and a missing
// one is an error.
const std::set<std::string, std::less<>> kControlProperties = {
    "Name", "Class", "Left", "Top", "Width", "Height", "TabOrder", "Anchors"};
const std::set<std::string, std::less<>> kFormProperties = {
    "Caption", "Left", "Top", "Width", "Height", "PixelsPerInch", "Font", "Controls"};

// Reads one layout, naming the layout and the control in every error.
class TReader {
 public:
  explicit TReader(std::string_view source) : source_(source) {}

  // Leaves by exception, so code after a failed check may rely on the value. A message reads:
  // layout main: control 'A': 'Left' must be a whole number.
  [[noreturn]] void Fail(const std::string& what) const {
    throw ELayoutError("layout " + source_ + ": " + context_ + what);
  }

  // The context stays until the next call, so it has to be set anew before reading another object,
  // or errors would name the previous one.
  void SetContext(const std::string& context) { context_ = context.empty() ? "" : context + ": "; }

  // Makes a misspelt property an error instead of silently ignoring it. Missing properties are not
  // noticed here but when they are read.
  void CheckKeys(const json& object, const std::set<std::string, std::less<>>& common,
                 const std::set<std::string, std::less<>>& extra = {}) const {
    for (const auto& [key, value] : object.items())
      if (!common.contains(key) && !extra.contains(key)) Fail("unknown property '" + key + "'");
  }

  int Int(const json& object, const std::string& key) const {
    const json& value = Value(object, key);
    // 12 and 12.0 pass, 12.5 does not. The limit of 1e9 keeps the cast within the range of int.
    if (!value.is_number() || value.get<double>() != std::trunc(value.get<double>()) ||
        std::abs(value.get<double>()) > 1e9)
      Fail("'" + key + "' must be a whole number");
    return static_cast<int>(value.get<double>());
  }

  std::string String(const json& object, const std::string& key) const {
    const json& value = Value(object, key);
    if (!value.is_string()) Fail("'" + key + "' must be a text");
    return value.get<std::string>();
  }

  std::vector<std::string> Strings(const json& object, const std::string& key) const {
    const json& value = Value(object, key);
    if (!value.is_array()) Fail("'" + key + "' must be a list of texts");
    std::vector<std::string> items;
    for (const json& item : value) {
      if (!item.is_string()) Fail("'" + key + "' must be a list of texts");
      items.push_back(item.get<std::string>());
    }
    return items;
  }

  // The member `key`, or null when there is none.
  static const json& Value(const json& object, const std::string& key) {
    // Static because a reference to it is returned. Being null, it fails the type checks of the
    // callers, so a missing property is reported in the same words as one of the wrong type.
    static const json missing;
    const auto found = object.find(key);
    return found == object.end() ? missing : *found;
  }

 private:
  std::string source_;
  std::string context_;
};

int Scaled(int pixels, double scale) {
  // Rounds to the nearest pixel, halves away from zero: 15 at a scale of 1.5 is 22.5 and becomes
  // 23.
  return static_cast<int>(std::lround(pixels * scale));
}

json Parse(const TReader& reader, std::string_view text) {
  json form;
  try {
    form = json::parse(text);
  } catch (const json::parse_error& e) {
    // Turns the parser's exception into an ELayoutError, so that bad syntax and bad content reach
    // the caller as one class.
    reader.Fail(std::string("not JSON: ") + e.what() + " at offset " + std::to_string(e.byte));
  }
  if (!form.is_object()) reader.Fail("not a JSON object");
  return form;
}

// The form's own properties, read and checked; sizes in the layout's pixels.
struct TFormLayout {
  int left, top, designDpi;
  std::string fontName;
  int fontHeight;
  std::string caption;
  int width, height;
};

TFormLayout ReadForm(TReader& reader, const json& form) {
  reader.SetContext("form");
  reader.CheckKeys(form, kFormProperties);
  TFormLayout layout{};
  layout.left = reader.Int(form, "Left");
  layout.top = reader.Int(form, "Top");
  layout.designDpi = reader.Int(form, "PixelsPerInch");
  if (layout.designDpi <= 0) reader.Fail("'PixelsPerInch' must be positive");
  const json& font = TReader::Value(form, "Font");
  reader.SetContext("form font");
  if (!font.is_object()) reader.Fail("must be an object");
  reader.CheckKeys(font, {"Name", "Height"});
  layout.fontName = reader.String(font, "Name");
  // The sign is dropped: -13 and 13 ask for the same height.
  layout.fontHeight = std::abs(reader.Int(font, "Height"));
  reader.SetContext("form");
  layout.caption = reader.String(form, "Caption");
  layout.width = reader.Int(form, "Width");
  layout.height = reader.Int(form, "Height");
  return layout;
}

// A control's texts: its caption, text or items, as its class has them.
void SetTexts(const TReader& reader, const json& object, TControl* control) {
  // The classes with a caption are tried one by one, as each has its own SetCaption.
  if (object.contains("Caption")) {
    const std::string caption = reader.String(object, "Caption");
    if (auto* label = dynamic_cast<TLabel*>(control)) label->SetCaption(caption);
    if (auto* button = dynamic_cast<TButton*>(control)) button->SetCaption(caption);
    if (auto* group = dynamic_cast<TRadioGroup*>(control)) group->SetCaption(caption);
  }
  // The unchecked casts here and below are valid only after CheckKeys has accepted the object for
  // its class.
  if (object.contains("Text")) static_cast<TEdit*>(control)->SetText(reader.String(object, "Text"));
  if (object.contains("Items"))
    static_cast<TRadioGroup*>(control)->SetItems(reader.Strings(object, "Items"));
}

// A control's events bound to the form's handlers by name.
void BindEvents(const TReader& reader, const json& object, TControl* control,
                const std::map<std::string, TNotifyEvent, std::less<>>& handlers) {
  for (const char* event : {"OnClick", "OnSelectItem", "OnPaint"}) {
    if (!object.contains(event)) continue;
    const std::string handler = reader.String(object, event);
    const auto bound = handlers.find(handler);
    // A wrong handler name fails while the form is being built, not later when the event fires.
    if (bound == handlers.end()) reader.Fail("unknown handler '" + handler + "' for " + event);
    // The control's class picks the member, not the event's name; CheckKeys has already refused an
    // event that the class does not have.
    if (auto* button = dynamic_cast<TButton*>(control)) button->OnClick = bound->second;
    if (auto* list = dynamic_cast<TListView*>(control)) list->OnSelectItem = bound->second;
    if (auto* box = dynamic_cast<TPaintBox*>(control)) box->OnPaint = bound->second;
  }
}

TAnchors ReadAnchors(const TReader& reader, const json& object) {
  // Starts with no edge, unlike the defaults of TAnchors, so an empty list makes a control that
  // keeps its place in proportion. Order and repeats in the list make no difference.
  TAnchors anchors{false, false, false, false};
  for (const std::string& edge : reader.Strings(object, "Anchors")) {
    if (edge == "akLeft")
      anchors.left = true;
    else if (edge == "akTop")
      anchors.top = true;
    else if (edge == "akRight")
      anchors.right = true;
    else if (edge == "akBottom")
      anchors.bottom = true;
    else
      reader.Fail("unknown anchor '" + edge + "'");
  }
  return anchors;
}

}  // namespace

// Sets up the form itself, then makes the controls one by one, then does what needs them all:
// focus links, the check of the fields and the tab order. fields_ and handlers_ must be filled
// beforehand, since names in the layout are looked up there. A second call on the same form fails,
// as its controls would appear twice.
void TForm::ApplyLayout(std::string_view text, std::string_view source) {
  TReader reader(source);
  const json form = Parse(reader, text);
  const TFormLayout layout = ReadForm(reader, form);
  const double scale = DesignScale(layout.left, layout.top, layout.designDpi);
  scale_ = scale;
  // At least one pixel, even where scaling rounds the height down to zero.
  SetFont(layout.fontName, std::max(1, Scaled(layout.fontHeight, scale)));
  SetCaption(layout.caption);
  // Kept in scaled pixels, like the bounds stored in anchored_, because ApplyAnchors measures both
  // against each other.
  outerSize_ = {Scaled(layout.width, scale), Scaled(layout.height, scale)};
  Place(layout.left, layout.top, outerSize_);

  const json& controls = TReader::Value(form, "Controls");
  if (!controls.is_array()) reader.Fail("'Controls' must be a list");
  // Sorted by tab order whatever the order in the file.
  std::map<int, TControl*> tabOrder;
  // A label may name a control that comes later in the list, so the links wait until all controls
  // exist.
  std::vector<std::pair<TLabel*, std::string>> focusControls;
  for (const json& object : controls) {
    // Cleared first, since until the name is read an error would be blamed on the previous
    // control.
    reader.SetContext("");
    if (!object.is_object()) reader.Fail("every control must be a JSON object");
    const std::string name = reader.String(object, "Name");
    reader.SetContext("control '" + name + "'");
    const std::string className = reader.String(object, "Class");
    const auto classInfo = Classes().find(className);
    if (classInfo == Classes().end()) reader.Fail("unknown class '" + className + "'");
    const auto field = fields_.find(name);
    // Layout and form must agree: the form has to declare a field of this name and, as checked
    // below, of the same class, before anything is created and bound to it.
    if (field == fields_.end()) reader.Fail("unknown control: the form has no field of this name");
    if (FindComponent(name) != nullptr) reader.Fail("appears twice");
    if (field->second.className != className)
      reader.Fail("is a " + className + " in the layout but a " + field->second.className +
                  " in the form");
    reader.CheckKeys(object, kControlProperties, classInfo->second.properties);

    controls_.push_back(classInfo->second.create(name, *this));
    // controls_ owns the control; this pointer stays valid as the list grows, since only the
    // owning pointers move, not the control.
    TControl* control = controls_.back().get();
    field->second.bind(control);
    const TRect bounds{
        Scaled(reader.Int(object, "Left"), scale), Scaled(reader.Int(object, "Top"), scale),
        Scaled(reader.Int(object, "Width"), scale), Scaled(reader.Int(object, "Height"), scale)};
    control->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);

    if (object.contains("TabOrder")) {
      const int order = reader.Int(object, "TabOrder");
      // emplace leaves an existing entry alone and reports false, which is how a number used twice
      // is caught. Gaps between numbers are allowed.
      if (order < 0 || !tabOrder.emplace(order, control).second)
        reader.Fail("tab order " + std::to_string(order) + " is negative or taken");
    }
    SetTexts(reader, object, control);
    if (object.contains("FocusControl"))
      focusControls.emplace_back(static_cast<TLabel*>(control),
                                 reader.String(object, "FocusControl"));
    BindEvents(reader, object, control, handlers_);
    // A control without Anchors is not recorded, so ApplyAnchors leaves its bounds alone.
    if (object.contains("Anchors"))
      anchored_.push_back({control, bounds, ReadAnchors(reader, object)});
  }

  for (const auto& [label, target] : focusControls) {
    reader.SetContext("control '" + label->Name() + "'");
    TControl* control = FindComponent(target);
    if (control == nullptr) reader.Fail("FocusControl names unknown control '" + target + "'");
    label->SetFocusControl(control);
  }

  reader.SetContext("");
  // The converse of the lookup in the loop: there each control needed a field, here each field
  // needs a control, so no field is left unbound.
  for (const auto& [name, field] : fields_)
    if (FindComponent(name) == nullptr)
      reader.Fail("the form's field '" + name + "' has no control");

  std::vector<TControl*> chain;
  // The map runs in ascending order, so controls numbered 5, 0 and 2 are chained as 0, 2, 5. Those
  // without a TabOrder stay out of the chain.
  for (const auto& [order, control] : tabOrder) chain.push_back(control);
  SetTabOrder(chain);
}

void TForm::ApplyAnchors(TSize client) {
  // Each resize starts from the design bounds, not the current ones, so rounding does not build up
  // and returning to an earlier size restores the earlier places. With a design width of 400, a
  // control at 300 anchored only to the right goes to 400 when the client is 500 wide.
  for (const TAnchored& a : anchored_) {
    const TRect b = AnchoredBounds(a.design, a.anchors, outerSize_.width, outerSize_.height,
                                   client.width, client.height);
    a.control->SetBounds(b.left, b.top, b.width, b.height);
  }
  // Called last, so the handler finds the anchored controls already in their new places.
  if (OnResize) OnResize(client);
}

// Compares names exactly and returns null when none matches. The control still belongs to the
// form. ApplyLayout also calls this while the list is growing, to detect a name that has already
// been used.
TControl* TForm::FindComponent(std::string_view name) const {
  for (const auto& control : controls_)
    if (control->Name() == name) return control.get();
  return nullptr;
}
