// Builds a form's controls from its layout file (JSON): a form object with its caption, place,
// size, design resolution and font, and a list of controls, each with its name, class, place,
// size, texts, tab order and events. Places and sizes are 96-dpi pixels unless the layout's
// PixelsPerInch says otherwise.
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "widgets/QtText.h"
#include "widgets/TButton.h"
#include "widgets/TEdit.h"
#include "widgets/TForm.h"
#include "widgets/TLabel.h"
#include "widgets/TListView.h"
#include "widgets/TPaintBox.h"
#include "widgets/TRadioGroup.h"

namespace {

using TFactory = std::unique_ptr<TControl> (*)(std::string name, QWidget* parent);

struct TClassInfo {
  TFactory create;
  std::set<QString> properties;  // beyond the ones every control has
};

template <class TClass>
std::unique_ptr<TControl> Create(std::string name, QWidget* parent) {
  return std::make_unique<TClass>(std::move(name), parent);
}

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

const std::set<QString> kControlProperties = {"Name",  "Class",  "Left",     "Top",
                                              "Width", "Height", "TabOrder", "Anchors"};
const std::set<QString> kFormProperties = {"Caption", "Left",          "Top",  "Width",
                                           "Height",  "PixelsPerInch", "Font", "Controls"};

// Reads one layout, naming the layout and the control in every error.
class TReader {
 public:
  explicit TReader(const QString& source) : source_(source.toStdString()) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw ELayoutError("layout " + source_ + ": " + context_ + what);
  }

  void SetContext(const std::string& context) { context_ = context.empty() ? "" : context + ": "; }

  void CheckKeys(const QJsonObject& object, const std::set<QString>& common,
                 const std::set<QString>& extra = {}) const {
    for (const QString& key : object.keys())
      if (!common.contains(key) && !extra.contains(key))
        Fail("unknown property '" + key.toStdString() + "'");
  }

  int Int(const QJsonObject& object, const QString& key) const {
    const QJsonValue value = object.value(key);
    if (!value.isDouble() || value.toDouble() != std::trunc(value.toDouble()))
      Fail("'" + key.toStdString() + "' must be a whole number");
    return value.toInt();
  }

  std::string String(const QJsonObject& object, const QString& key) const {
    const QJsonValue value = object.value(key);
    if (!value.isString()) Fail("'" + key.toStdString() + "' must be a text");
    return value.toString().toStdString();
  }

  std::vector<std::string> Strings(const QJsonObject& object, const QString& key) const {
    const QJsonValue value = object.value(key);
    if (!value.isArray()) Fail("'" + key.toStdString() + "' must be a list of texts");
    std::vector<std::string> items;
    for (const QJsonValue& item : value.toArray()) {
      if (!item.isString()) Fail("'" + key.toStdString() + "' must be a list of texts");
      items.push_back(item.toString().toStdString());
    }
    return items;
  }

 private:
  std::string source_;
  std::string context_;
};

int Scaled(int pixels, double scale) {
  return static_cast<int>(std::lround(pixels * scale));
}

// The layout's font where the system has it; otherwise the system's sans-serif face at the
// same pixel height.
QFont FormFont(const QString& family, int height, double scale) {
  QFont font = QFontDatabase::families().contains(family)
                   ? QFont(family)
                   : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(std::max(1, Scaled(std::abs(height), scale)));
  return font;
}

// The radio buttons of a group take the group's place in the tab order.
std::vector<QWidget*> FocusWidgets(TControl* control) {
  if (auto* group = dynamic_cast<TRadioGroup*>(control)) {
    std::vector<QWidget*> buttons;
    for (int i = 0; i < static_cast<int>(group->Items().size()); ++i)
      buttons.push_back(group->ItemButton(i));
    return buttons;
  }
  return {control->Widget()};
}

}  // namespace

void TForm::ApplyLayout(const QByteArray& json, const QString& source) {
  TReader reader(source);
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
  if (parseError.error != QJsonParseError::NoError)
    reader.Fail("not JSON: " + parseError.errorString().toStdString() + " at offset " +
                std::to_string(parseError.offset));
  if (!document.isObject()) reader.Fail("not a JSON object");
  const QJsonObject form = document.object();

  reader.SetContext("form");
  reader.CheckKeys(form, kFormProperties);
  const int left = reader.Int(form, "Left");
  const int top = reader.Int(form, "Top");
  const int designDpi = reader.Int(form, "PixelsPerInch");
  if (designDpi <= 0) reader.Fail("'PixelsPerInch' must be positive");
  QScreen* screen = QGuiApplication::screenAt(QPoint(left, top));
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  // Qt already turns the screen's resolution into device pixels where it can; what remains in
  // the logical dpi is ours to scale by.
  const double scale = (screen != nullptr ? screen->logicalDotsPerInch() : 96.0) / designDpi;

  const QJsonObject font = form.value("Font").toObject();
  reader.SetContext("form font");
  reader.CheckKeys(font, {"Name", "Height"});
  Widget()->setFont(
      FormFont(ToQString(reader.String(font, "Name")), reader.Int(font, "Height"), scale));
  reader.SetContext("form");
  SetCaption(reader.String(form, "Caption"));
  outerSize_ =
      QSize(Scaled(reader.Int(form, "Width"), scale), Scaled(reader.Int(form, "Height"), scale));
  Widget()->move(left, top);
  Widget()->resize(outerSize_);

  if (!form.value("Controls").isArray()) reader.Fail("'Controls' must be a list");
  std::map<int, TControl*> tabOrder;
  std::vector<std::pair<TLabel*, std::string>> focusControls;
  for (const QJsonValue& value : form.value("Controls").toArray()) {
    reader.SetContext("");
    if (!value.isObject()) reader.Fail("every control must be a JSON object");
    const QJsonObject object = value.toObject();
    const std::string name = reader.String(object, "Name");
    reader.SetContext("control '" + name + "'");
    const std::string className = reader.String(object, "Class");
    const auto classInfo = Classes().find(className);
    if (classInfo == Classes().end()) reader.Fail("unknown class '" + className + "'");
    const auto field = fields_.find(name);
    if (field == fields_.end()) reader.Fail("unknown control: the form has no field of this name");
    if (FindComponent(name) != nullptr) reader.Fail("appears twice");
    if (field->second.className != className)
      reader.Fail("is a " + className + " in the layout but a " + field->second.className +
                  " in the form");
    reader.CheckKeys(object, kControlProperties, classInfo->second.properties);

    controls_.push_back(classInfo->second.create(name, Widget()));
    TControl* control = controls_.back().get();
    field->second.bind(control);
    control->Widget()->setGeometry(
        Scaled(reader.Int(object, "Left"), scale), Scaled(reader.Int(object, "Top"), scale),
        Scaled(reader.Int(object, "Width"), scale), Scaled(reader.Int(object, "Height"), scale));

    if (object.contains("TabOrder")) {
      const int order = reader.Int(object, "TabOrder");
      if (order < 0 || !tabOrder.emplace(order, control).second)
        reader.Fail("tab order " + std::to_string(order) + " is negative or taken");
    }
    if (object.contains("Caption")) {
      const std::string caption = reader.String(object, "Caption");
      if (auto* label = dynamic_cast<TLabel*>(control)) label->SetCaption(caption);
      if (auto* button = dynamic_cast<TButton*>(control)) button->SetCaption(caption);
      if (auto* group = dynamic_cast<TRadioGroup*>(control)) group->SetCaption(caption);
    }
    if (object.contains("Text"))
      static_cast<TEdit*>(control)->SetText(reader.String(object, "Text"));
    if (object.contains("Items"))
      static_cast<TRadioGroup*>(control)->SetItems(reader.Strings(object, "Items"));
    if (object.contains("FocusControl"))
      focusControls.emplace_back(static_cast<TLabel*>(control),
                                 reader.String(object, "FocusControl"));
    for (const char* event : {"OnClick", "OnSelectItem", "OnPaint"}) {
      if (!object.contains(event)) continue;
      const std::string handler = reader.String(object, event);
      const auto bound = handlers_.find(handler);
      if (bound == handlers_.end()) reader.Fail("unknown handler '" + handler + "' for " + event);
      if (auto* button = dynamic_cast<TButton*>(control)) button->OnClick = bound->second;
      if (auto* list = dynamic_cast<TListView*>(control)) list->OnSelectItem = bound->second;
      if (auto* box = dynamic_cast<TPaintBox*>(control)) box->OnPaint = bound->second;
    }
    if (object.contains("Anchors")) {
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
      const QRect place = control->Widget()->geometry();
      anchored_.push_back(
          {control, {place.x(), place.y(), place.width(), place.height()}, anchors});
    }
  }

  for (const auto& [label, target] : focusControls) {
    reader.SetContext("control '" + label->Name() + "'");
    TControl* control = FindComponent(target);
    if (control == nullptr) reader.Fail("FocusControl names unknown control '" + target + "'");
    label->SetFocusControl(control);
  }

  reader.SetContext("");
  for (const auto& [name, field] : fields_)
    if (FindComponent(name) == nullptr)
      reader.Fail("the form's field '" + name + "' has no control");

  QWidget* previous = nullptr;
  for (const auto& [order, control] : tabOrder) {
    for (QWidget* next : FocusWidgets(control)) {
      if (previous != nullptr) QWidget::setTabOrder(previous, next);
      previous = next;
    }
  }
}
