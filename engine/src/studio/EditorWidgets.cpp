// The widget kinds of node and UI files, built over the ui widgets: each
// kind's own members (images, texts, percentages, colours), then the members
// every widget shares (touch, enabled, callback names).
#include "ui/Controls.h"
#include "ui/Layout.h"
#include "ui/RichText.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"
#include "ui/Widget.h"

#include "EditorJson.h"

namespace studio {
namespace editorfile {

namespace {

using cc::ui::Widget;

// All members are read before anything is set. Textures load only when at least one is named, and
// unnamed ones pass as empty names. The title and its size and colour apply only when present, so
// an explicit empty title still clears it.
bool readButton(Reader& r, cc::ui::Button* b, const Value& obj, const std::string& path) {
    std::string normal, pressed, disabled, title;
    float fontSize = 0.f;
    cc::Color3B color{255, 255, 255};
    if (!r.str(obj, path, "normal", normal) || !r.str(obj, path, "pressed", pressed) ||
        !r.str(obj, path, "disabled", disabled) || !r.str(obj, path, "title", title) ||
        !r.num(obj, path, "titleFontSize", fontSize) || !r.color3(obj, path, "titleColor", color))
        return false;
    if (!normal.empty() || !pressed.empty() || !disabled.empty())
        b->loadTextures(widgetFile(normal), widgetFile(pressed), widgetFile(disabled));
    if (obj.HasMember("title")) b->setTitleText(title);
    if (obj.HasMember("titleFontSize")) {
        // The 0 default is never checked, because the size is validated only when the member is
        // present.
        if (fontSize <= 0.f) return r.fail(Reader::field(path, "titleFontSize"), "must be above 0");
        b->setTitleFontSize(fontSize);
    }
    if (obj.HasMember("titleColor")) b->setTitleColor(color);
    return true;
}

// selected is always applied, as false when absent.
bool readCheckBox(Reader& r, cc::ui::CheckBox* c, const Value& obj, const std::string& path) {
    std::string background, cross;
    bool selected = false;
    if (!r.str(obj, path, "background", background) || !r.str(obj, path, "cross", cross) ||
        !r.boolean(obj, path, "selected", selected))
        return false;
    if (!background.empty()) c->loadTextureBackGround(widgetFile(background));
    if (!cross.empty()) c->loadTextureFrontCross(widgetFile(cross));
    c->setSelected(selected);
    return true;
}

// percent keeps the caller's default when absent. Both 0 and 100 are accepted, while 100.5 is
// refused.
bool readPercent(Reader& r, const Value& obj, const std::string& path, float& percent) {
    if (!r.num(obj, path, "percent", percent)) return false;
    if (percent < 0.f || percent > 100.f) return r.fail(Reader::field(path, "percent"), "must be 0 to 100");
    return true;
}

bool readText(Reader& r, cc::ui::Text* t, const Value& obj, const std::string& path) {
    std::string text;
    int fontSize = 0;
    // fontSize is read as a whole number, so 12.5 is refused.
    if (!r.str(obj, path, "text", text) || !r.integer(obj, path, "fontSize", fontSize)) return false;
    if (obj.HasMember("fontSize")) {
        if (fontSize <= 0) return r.fail(Reader::field(path, "fontSize"), "must be above 0");
        t->setFontSize(fontSize);
    }
    // The text is always set, so an absent "text" leaves the widget empty.
    t->setString(text);
    return true;
}

bool readTextField(Reader& r, cc::ui::TextField* t, const Value& obj, const std::string& path) {
    std::string text, placeholder;
    int fontSize = 0;
    if (!r.str(obj, path, "text", text) || !r.str(obj, path, "placeholder", placeholder) ||
        !r.integer(obj, path, "fontSize", fontSize))
        return false;
    if (obj.HasMember("fontSize")) {
        if (fontSize <= 0) return r.fail(Reader::field(path, "fontSize"), "must be above 0");
        t->setFontSize(fontSize);
    }
    // The placeholder and text are always set, as empty when absent.
    t->setPlaceHolder(placeholder);
    t->setString(text);
    return true;
}

bool readLayout(Reader& r, cc::ui::Layout* l, const Value& obj, const std::string& path) {
    cc::Color3B color{255, 255, 255};
    bool clipping = false;
    // Layout members are read here for Layout and Panel and, through readScroll, for ScrollView
    // and ListView.
    if (!r.color3(obj, path, "backGroundColor", color) || !r.boolean(obj, path, "clipping", clipping)) return false;
    if (obj.HasMember("backGroundColor")) {
        // The colour type is switched to solid only when a colour is given.
        l->setBackGroundColorType(cc::ui::Layout::BackGroundColorType::SOLID);
        l->setBackGroundColor(color);
    }
    // Clipping is always applied, as off when absent.
    l->setClippingEnabled(clipping);
    return true;
}

bool readScroll(Reader& r, cc::ui::ScrollView* s, const Value& obj, const std::string& path) {
    // Scroll views are layouts, so the layout members come first and any refusal there stops this
    // one.
    if (!readLayout(r, s, obj, path)) return false;
    float w = 0.f, h = 0.f;
    int direction = 1;
    if (!r.num(obj, path, "innerWidth", w) || !r.num(obj, path, "innerHeight", h) ||
        !r.integer(obj, path, "direction", direction))
        return false;
    // Inner sizes not given are 0, so "innerWidth": 400 alone sets a size of 400 by 0.
    if (w < 0.f || h < 0.f)
        return r.fail(Reader::field(path, w < 0.f ? "innerWidth" : "innerHeight"), "must not be negative");
    // The default of 1 passes this check, but the direction is applied only when the member is
    // present.
    if (direction < 0 || direction > 3) return r.fail(Reader::field(path, "direction"), "must be 0 to 3");
    if (obj.HasMember("direction")) s->setDirection(static_cast<cc::ui::ScrollView::Direction>(direction));
    if (obj.HasMember("innerWidth") || obj.HasMember("innerHeight")) s->setInnerContainerSize(cc::Size(w, h));
    return true;
}

// The widgets whose members the kind reads itself; null with a logged refusal.
Widget* makeTextAtlas(Reader& r, const Value& obj, const std::string& path) {
    // startChar defaults to "0". The property is set only when a character map is named, and all
    // five values go to one call.
    std::string text, charMap, startChar = "0";
    int itemWidth = 0, itemHeight = 0;
    if (!r.str(obj, path, "text", text) || !r.str(obj, path, "charMap", charMap) ||
        !r.integer(obj, path, "itemWidth", itemWidth) || !r.integer(obj, path, "itemHeight", itemHeight) ||
        !r.str(obj, path, "startChar", startChar))
        return nullptr;
    auto* t = cc::ui::TextAtlas::create();
    if (!charMap.empty()) t->setProperty(text, widgetFile(charMap), itemWidth, itemHeight, startChar);
    return t;
}

Widget* makeLoadingBar(Reader& r, const Value& obj, const std::string& path) {
    std::string texture;
    float percent = 0.f;
    // Members are checked before the widget is made, so a refusal creates nothing.
    if (!r.str(obj, path, "texture", texture) || !readPercent(r, obj, path, percent)) return nullptr;
    auto* b = cc::ui::LoadingBar::create();
    if (!texture.empty()) b->loadTexture(widgetFile(texture));
    b->setPercent(percent);
    return b;
}

Widget* makeSlider(Reader& r, const Value& obj, const std::string& path) {
    std::string bar, progress, ball;
    float percent = 0.f;
    if (!r.str(obj, path, "bar", bar) || !r.str(obj, path, "progressBar", progress) ||
        !r.str(obj, path, "ball", ball) || !readPercent(r, obj, path, percent))
        return nullptr;
    auto* s = cc::ui::Slider::create();
    if (!bar.empty()) s->loadBarTexture(widgetFile(bar));
    if (!progress.empty()) s->loadProgressBarTexture(widgetFile(progress));
    // The ball gets only its normal texture, with empty names for pressed and disabled.
    if (!ball.empty()) s->loadSlidBallTextures(widgetFile(ball), "", "");
    // The percent is truncated to a whole number, so 42.9 becomes 42.
    s->setPercent(static_cast<int>(percent));
    return s;
}

// The kind's widget with its own members read; null with a logged refusal.
Widget* makeWidget(Reader& r, const std::string& kind, const Value& obj, const std::string& path) {
    // Null here means either a logged refusal or a listed kind with no branch, which createWidget
    // tells apart with reader.ok().
    if (kind == "Widget") return Widget::create();
    if (kind == "Button") {
        auto* b = cc::ui::Button::create();
        return readButton(r, b, obj, path) ? b : nullptr;
    }
    if (kind == "CheckBox") {
        auto* c = cc::ui::CheckBox::create();
        return readCheckBox(r, c, obj, path) ? c : nullptr;
    }
    if (kind == "ImageView") {
        std::string image;
        if (!r.str(obj, path, "image", image)) return nullptr;
        auto* i = cc::ui::ImageView::create();
        if (!image.empty()) i->loadTexture(widgetFile(image));
        return i;
    }
    if (kind == "Text") {
        auto* t = cc::ui::Text::create();
        return readText(r, t, obj, path) ? t : nullptr;
    }
    if (kind == "TextAtlas") return makeTextAtlas(r, obj, path);
    if (kind == "TextBMFont") {
        std::string text, fnt;
        if (!r.str(obj, path, "text", text) || !r.str(obj, path, "fntFile", fnt)) return nullptr;
        auto* t = cc::ui::TextBMFont::create();
        if (!fnt.empty()) t->setFntFile(widgetFile(fnt));
        t->setString(text);
        return t;
    }
    if (kind == "TextField") {
        auto* t = cc::ui::TextField::create();
        return readTextField(r, t, obj, path) ? t : nullptr;
    }
    if (kind == "LoadingBar") return makeLoadingBar(r, obj, path);
    if (kind == "Slider") return makeSlider(r, obj, path);
    if (kind == "Layout" || kind == "Panel") {
        auto* l = cc::ui::Layout::create();
        return readLayout(r, l, obj, path) ? l : nullptr;
    }
    if (kind == "ScrollView") {
        auto* s = cc::ui::ScrollView::create();
        return readScroll(r, s, obj, path) ? s : nullptr;
    }
    if (kind == "ListView") {
        auto* s = cc::ui::ListView::create();
        return readScroll(r, s, obj, path) ? s : nullptr;
    }
    // PageView and RichText read no members of their own.
    if (kind == "PageView") return cc::ui::PageView::create();
    if (kind == "RichText") return cc::ui::RichText::create();
    return nullptr;
}

}  // namespace

cc::Node* createWidget(Reader& reader, const std::string& kind, const Value& obj, const std::string& path,
                       bool& known) {
    // known comes from the same list as isWidgetKind, so a non-widget kind is passed on to the
    // custom creator.
    known = isWidgetKind(kind);
    if (!known) return nullptr;
    Widget* widget = makeWidget(reader, kind, obj, path);
    if (!widget) {
        // When the reader has not failed, the widget was not made for another reason, and the
        // refusal names "class".
        if (reader.ok()) reader.fail(Reader::field(path, "class"), "widget kind '" + kind + "' could not be made");
        return nullptr;
    }
    // The shared members start from the widget's own state, so absent ones keep it.
    bool touch = widget->isTouchEnabled(), enabled = widget->isEnabled();
    std::string callbackName, callbackType;
    if (!reader.boolean(obj, path, "touchEnabled", touch) || !reader.boolean(obj, path, "enabled", enabled) ||
        !reader.str(obj, path, "callbackName", callbackName) || !reader.str(obj, path, "callbackType", callbackType))
        return nullptr;
    // A widget given a size keeps it instead of fitting its content.
    if (obj.HasMember("width") || obj.HasMember("height")) widget->ignoreContentAdaptWithSize(false);
    widget->setTouchEnabled(touch);
    widget->setEnabled(enabled);
    // Callback names and types are set only when non-empty, leaving the widget's own values
    // otherwise.
    if (!callbackName.empty()) widget->setCallbackName(callbackName);
    if (!callbackType.empty()) widget->setCallbackType(callbackType);
    return widget;
}

}  // namespace editorfile
}  // namespace studio
