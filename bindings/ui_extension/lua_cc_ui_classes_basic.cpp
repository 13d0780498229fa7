// Module "ccui": constructors, creators and the first members of the widget
// classes beyond ccui.Widget.
#include "bindings/ui_extension/lua_cc_ui_module.h"

#include "ui/Controls.h"
#include "ui/Layout.h"
#include "ui/LayoutParameter.h"
#include "ui/RichText.h"
#include "ui/Scale9Sprite.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

#include "bindings/ui_extension/lua_cc_ui_new.h"

namespace {
namespace ui = cc::ui;
using TexType = ui::Widget::TextureResType;

// The zero-argument Button creator, first in the Button create list below. The four wrappers after
// it fill in whatever texture arguments a Lua call leaves out.
ui::Button* button0() { return ui::Button::create(); }
// With only a normal-state image, the selected and disabled names become empty strings and the
// type becomes local: button1("n.png") calls create("n.png", "", "", LOCAL).
ui::Button* button1(const std::string& n) { return ui::Button::create(n, "", "", TexType::LOCAL); }
// Normal and selected images are given; the disabled image stays empty and the texture type stays
// local.
ui::Button* button2(const std::string& n, const std::string& s) { return ui::Button::create(n, s, "", TexType::LOCAL); }
// All three images are given, but the type is still local; only button4 passes a texture type from
// Lua.
ui::Button* button3(const std::string& n, const std::string& s, const std::string& d) {
    return ui::Button::create(n, s, d, TexType::LOCAL);
}
// The full form: every argument comes from the Lua call, so the caller's texture type is kept.
ui::Button* button4(const std::string& n, const std::string& s, const std::string& d, TexType t) {
    return ui::Button::create(n, s, d, t);
}
// No wrapper here takes one to four arguments, so the ccui.CheckBox create list offers only the
// zero-, five- and six-argument forms.
ui::CheckBox* box0() { return ui::CheckBox::create(); }
// Five texture names with the type left out; the type becomes local.
ui::CheckBox* box5(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                   const std::string& e) {
    return ui::CheckBox::create(a, b, c, d, e, TexType::LOCAL);
}
// Six arguments: the caller also chooses the texture type.
ui::CheckBox* box6(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                   const std::string& e, TexType t) {
    return ui::CheckBox::create(a, b, c, d, e, t);
}
// A member wrapper: a bar texture given by name alone is loaded as a local texture. The Slider
// binding lists it ahead of the two-argument member under the same Lua name.
void loadBar1(ui::Slider* s, const std::string& f) { s->loadBarTexture(f, TexType::LOCAL); }
// Three slid-ball textures with the type left out are loaded as local textures. It is listed
// before the member that takes the type.
void loadBall3(ui::Slider* s, const std::string& a, const std::string& b, const std::string& c) {
    s->loadSlidBallTextures(a, b, c, TexType::LOCAL);
}
// LoadingBar creators take no arguments, a texture alone, or a texture and a percent.
ui::LoadingBar* bar0() { return ui::LoadingBar::create(); }
// A texture alone starts at percent 0: bar1("bar.png") calls create("bar.png", 0.f).
ui::LoadingBar* bar1(const std::string& t) { return ui::LoadingBar::create(t, 0.f); }
ui::LoadingBar* bar2(const std::string& t, float p) { return ui::LoadingBar::create(t, p); }
// ImageView creators take nothing, a file loaded as local, or a file with its texture type.
ui::ImageView* image0() { return ui::ImageView::create(); }
ui::ImageView* image1(const std::string& f) { return ui::ImageView::create(f, TexType::LOCAL); }
ui::ImageView* image2(const std::string& f, TexType t) { return ui::ImageView::create(f, t); }
// Each box layout takes an optional size. The zero-argument form is listed first in each create
// binding.
ui::HBox* hbox0() { return ui::HBox::create(); }
ui::HBox* hbox1(const cc::Size& s) { return ui::HBox::create(s); }
ui::VBox* vbox0() { return ui::VBox::create(); }
ui::VBox* vbox1(const cc::Size& s) { return ui::VBox::create(s); }
ui::RelativeBox* rbox0() { return ui::RelativeBox::create(); }
ui::RelativeBox* rbox1(const cc::Size& s) { return ui::RelativeBox::create(s); }
// Text creators take nothing, or the text, font name and size together. No wrapper here takes one
// or two arguments.
ui::Text* text0() { return ui::Text::create(); }
ui::Text* text3(const std::string& t, const std::string& f, int s) { return ui::Text::create(t, f, s); }
// TextField creators follow the same pattern: nothing, or the placeholder, font name and size
// together.
ui::TextField* field0() { return ui::TextField::create(); }
ui::TextField* field3(const std::string& p, const std::string& f, int s) { return ui::TextField::create(p, f, s); }
// EditBox has no zero-argument creator, so its create list starts at two arguments. This form
// loads the background by file name as a local texture.
ui::EditBox* edit2(const cc::Size& s, const std::string& f) { return ui::EditBox::create(s, f, TexType::LOCAL); }
// It has the same argument count as edit2, and only the type of the second argument tells them
// apart. The given Scale9Sprite is the first sprite argument, and the two other sprite arguments
// are passed as nullptr.
ui::EditBox* edit2s(const cc::Size& s, ui::Scale9Sprite* n) { return ui::EditBox::create(s, n, nullptr, nullptr); }
// A background file with an explicit texture type.
ui::EditBox* edit3(const cc::Size& s, const std::string& f, TexType t) { return ui::EditBox::create(s, f, t); }
// Nine-slice creators. nine2a and nine2b both take two arguments, a rect and a file name in
// opposite orders, so only the argument types separate them.
ui::Scale9Sprite* nine0() { return ui::Scale9Sprite::create(); }
ui::Scale9Sprite* nine1(const std::string& f) { return ui::Scale9Sprite::create(f); }
ui::Scale9Sprite* nine2a(const cc::Rect& r, const std::string& f) { return ui::Scale9Sprite::create(r, f); }
ui::Scale9Sprite* nine2b(const std::string& f, const cc::Rect& r) { return ui::Scale9Sprite::create(f, r); }
// File, rect and cap insets, passed on in that order.
ui::Scale9Sprite* nine3(const std::string& f, const cc::Rect& r, const cc::Rect& c) {
    return ui::Scale9Sprite::create(f, r, c);
}
}  // namespace

// The widget classes here are made through NewInit<>, while the layout parameters, TextAtlas,
// TextBMFont and the rich elements use New<>. Each StaticOverloaded create names its wrappers in
// order of non-decreasing argument count, for example Button from none up to four. createInstance
// is bound beside create for many of the widgets. TextAtlas and TextBMFont use sig to pick the
// zero-argument create out of its overloads.
BIND_NEW(Layout, NewInit<>)
BIND(Layout, setLayoutType, Member, F<&ui::Layout::setLayoutType>)
BIND(Layout, getLayoutType, Member, F<&ui::Layout::getLayoutType>)
BIND(Layout, forceDoLayout, Member, F<&ui::Layout::forceDoLayout>)
BIND(Layout, requestDoLayout, Member, F<&ui::Layout::requestDoLayout>)
BIND(Layout, setClippingEnabled, Member, F<&ui::Layout::setClippingEnabled>)
BIND(Layout, isClippingEnabled, Member, F<&ui::Layout::isClippingEnabled>)
BIND(Layout, setLoopFocus, Member, F<&ui::Layout::setLoopFocus>)
BIND(Layout, isLoopFocus, Member, F<&ui::Layout::isLoopFocus>)
BIND(Layout, create, Static, F<&ui::Layout::create>)
BIND(Layout, createInstance, Static, F<&ui::Layout::createInstance>)
BIND_NEW(HBox, NewInit<>)
BIND(HBox, create, StaticOverloaded, F<&hbox0>, F<&hbox1>, Expect<0>)
BIND_NEW(VBox, NewInit<>)
BIND(VBox, create, StaticOverloaded, F<&vbox0>, F<&vbox1>, Expect<0>)
BIND_NEW(RelativeBox, NewInit<>)
BIND(RelativeBox, create, StaticOverloaded, F<&rbox0>, F<&rbox1>, Expect<0>)

BIND_NEW(Button, NewInit<>)
BIND(Button, getTitleText, Member, F<&ui::Button::getTitleText>)
BIND(Button, setTitleText, Member, F<&ui::Button::setTitleText>)
BIND(Button, create, StaticOverloaded, F<&button0>, F<&button1>, F<&button2>, F<&button3>, F<&button4>, Expect<0>)
BIND(Button, createInstance, Static, F<&ui::Button::createInstance>)

BIND_NEW(CheckBox, NewInit<>)
BIND(CheckBox, setSelected, Member, F<&ui::CheckBox::setSelected>)
BIND(CheckBox, isSelected, Member, F<&ui::CheckBox::isSelected>)
BIND(CheckBox, create, StaticOverloaded, F<&box0>, F<&box5>, F<&box6>, Expect<0>)
BIND(CheckBox, createInstance, Static, F<&ui::CheckBox::createInstance>)

BIND_NEW(ImageView, NewInit<>)
BIND(ImageView, create, StaticOverloaded, F<&image0>, F<&image1>, F<&image2>, Expect<0>)
BIND(ImageView, createInstance, Static, F<&ui::ImageView::createInstance>)

BIND_NEW(LoadingBar, NewInit<>)
BIND(LoadingBar, setPercent, Member, F<&ui::LoadingBar::setPercent>)
BIND(LoadingBar, setDirection, Member, F<&ui::LoadingBar::setDirection>)
BIND(LoadingBar, getDirection, Member, F<&ui::LoadingBar::getDirection>)
BIND(LoadingBar, getPercent, Member, F<&ui::LoadingBar::getPercent>)
BIND(LoadingBar, create, StaticOverloaded, F<&bar0>, F<&bar1>, F<&bar2>, Expect<0>)
BIND(LoadingBar, createInstance, Static, F<&ui::LoadingBar::createInstance>)

BIND_NEW(Slider, NewInit<>)
BIND(Slider, setPercent, Member, F<&ui::Slider::setPercent>)
BIND(Slider, loadBarTexture, Member, F<&loadBar1>, F<&ui::Slider::loadBarTexture>)
BIND(Slider, loadSlidBallTextures, Member, F<&loadBall3>, F<&ui::Slider::loadSlidBallTextures>)
BIND(Slider, getPercent, Member, F<&ui::Slider::getPercent>)
BIND(Slider, create, Static, F<&ui::Slider::create>)
BIND(Slider, createInstance, Static, F<&ui::Slider::createInstance>)

BIND_NEW(ScrollView, NewInit<>)
BIND(ScrollView, getInnerContainer, Member, F<&ui::ScrollView::getInnerContainer>)
BIND(ScrollView, setDirection, Member, F<&ui::ScrollView::setDirection>)
BIND(ScrollView, getDirection, Member, F<&ui::ScrollView::getDirection>)
BIND(ScrollView, setInnerContainerSize, Member, F<&ui::ScrollView::setInnerContainerSize>)
BIND(ScrollView, getInnerContainerSize, Member, F<&ui::ScrollView::getInnerContainerSize>)
BIND(ScrollView, setBounceEnabled, Member, F<&ui::ScrollView::setBounceEnabled>)
BIND(ScrollView, setInertiaScrollEnabled, Member, F<&ui::ScrollView::setInertiaScrollEnabled>)
BIND(ScrollView, scrollToBottom, Member, F<&ui::ScrollView::scrollToBottom>)
BIND(ScrollView, jumpToTop, Member, F<&ui::ScrollView::jumpToTop>)
BIND(ScrollView, create, Static, F<&ui::ScrollView::create>)
BIND(ScrollView, createInstance, Static, F<&ui::ScrollView::createInstance>)

BIND_NEW(ListView, NewInit<>)
BIND(ListView, getIndex, Member, F<&ui::ListView::getIndex>)
BIND(ListView, removeAllItems, Member, F<&ui::ListView::removeAllItems>)
BIND(ListView, pushBackCustomItem, Member, F<&ui::ListView::pushBackCustomItem>)
BIND(ListView, removeItem, Member, F<&ui::ListView::removeItem>)
BIND(ListView, getCurSelectedIndex, Member, F<&ui::ListView::getCurSelectedIndex>)
BIND(ListView, setItemsMargin, Member, F<&ui::ListView::setItemsMargin>)
BIND(ListView, refreshView, Member, F<&ui::ListView::refreshView>)
BIND(ListView, getItem, Member, F<&ui::ListView::getItem>)
BIND(ListView, insertCustomItem, Member, F<&ui::ListView::insertCustomItem>)
BIND(ListView, create, Static, F<&ui::ListView::create>)
BIND(ListView, createInstance, Static, F<&ui::ListView::createInstance>)

BIND_NEW(PageView, NewInit<>)
BIND(PageView, getCurPageIndex, Member, F<&ui::PageView::getCurPageIndex>)
BIND(PageView, getPage, Member, F<&ui::PageView::getPage>)
BIND(PageView, scrollToPage, Member, F<&ui::PageView::scrollToPage>)
BIND(PageView, addPage, Member, F<&ui::PageView::addPage>)
BIND(PageView, create, Static, F<&ui::PageView::create>)
BIND(PageView, createInstance, Static, F<&ui::PageView::createInstance>)

BIND_NEW(LayoutParameter, New<>)
BIND(LayoutParameter, clone, Member, F<&ui::LayoutParameter::clone>)
BIND(LayoutParameter, getLayoutType, Member, F<&ui::LayoutParameter::getLayoutType>)
BIND(LayoutParameter, create, Static, F<&ui::LayoutParameter::create>)
BIND_NEW(LinearLayoutParameter, New<>)
BIND(LinearLayoutParameter, setGravity, Member, F<&ui::LinearLayoutParameter::setGravity>)
BIND(LinearLayoutParameter, getGravity, Member, F<&ui::LinearLayoutParameter::getGravity>)
BIND(LinearLayoutParameter, create, Static, F<&ui::LinearLayoutParameter::create>)
BIND_NEW(RelativeLayoutParameter, New<>)
BIND(RelativeLayoutParameter, setAlign, Member, F<&ui::RelativeLayoutParameter::setAlign>)
BIND(RelativeLayoutParameter, getAlign, Member, F<&ui::RelativeLayoutParameter::getAlign>)
BIND(RelativeLayoutParameter, create, Static, F<&ui::RelativeLayoutParameter::create>)

BIND_NEW(Text, NewInit<>)
BIND(Text, getString, Member, F<&ui::Text::getString>)
BIND(Text, setString, Member, F<&ui::Text::setString>)
BIND(Text, create, StaticOverloaded, F<&text0>, F<&text3>, Expect<0>)
BIND(Text, createInstance, Static, F<&ui::Text::createInstance>)
BIND_NEW(TextAtlas, New<>)
BIND(TextAtlas, create, Static, F<sig<ui::TextAtlas*()>(&ui::TextAtlas::create)>)
BIND_NEW(TextBMFont, New<>)
BIND(TextBMFont, create, Static, F<sig<ui::TextBMFont*()>(&ui::TextBMFont::create)>)
BIND_NEW(TextField, NewInit<>)
BIND(TextField, getString, Member, F<&ui::TextField::getString>)
BIND(TextField, setString, Member, F<&ui::TextField::setString>)
BIND(TextField, attachWithIME, Member, F<&ui::TextField::attachWithIME>)
BIND(TextField, create, StaticOverloaded, F<&field0>, F<&field3>, Expect<0>)
BIND(TextField, createInstance, Static, F<&ui::TextField::createInstance>)
BIND_NEW(EditBox, NewInit<>)
BIND(EditBox, getScriptEditBoxHandler, Member, F<&ui::EditBox::getScriptEditBoxHandler>)
BIND(EditBox, getText, Member, F<&ui::EditBox::getText>)
BIND(EditBox, setText, Member, F<&ui::EditBox::setText>)
BIND(EditBox, create, StaticOverloaded, F<&edit2>, F<&edit2s>, F<&edit3>, Expect<2>)

BIND_NEW(RichElement, New<>)
BIND_NEW(RichElementText, New<>)
BIND(RichElementText, create, Static, F<&ui::RichElementText::create>)
BIND_NEW(RichElementImage, New<>)
BIND(RichElementImage, create, Static, F<&ui::RichElementImage::create>)
BIND_NEW(RichElementCustomNode, New<>)
BIND(RichElementCustomNode, create, Static, F<&ui::RichElementCustomNode::create>)
BIND_NEW(RichText, NewInit<>)
BIND(RichText, pushBackElement, Member, F<&ui::RichText::pushBackElement>)
BIND(RichText, ignoreContentAdaptWithSize, Member, F<&ui::RichText::ignoreContentAdaptWithSize>)
BIND(RichText, setVerticalSpace, Member, F<&ui::RichText::setVerticalSpace>)
BIND(RichText, formatText, Member, F<&ui::RichText::formatText>)
BIND(RichText, create, Static, F<&ui::RichText::create>)

BIND_NEW(Scale9Sprite, NewInit<>)
BIND(Scale9Sprite, setPreferredSize, Member, F<&ui::Scale9Sprite::setPreferredSize>)
BIND(Scale9Sprite, getPreferredSize, Member, F<&ui::Scale9Sprite::getPreferredSize>)
BIND(Scale9Sprite, getOriginalSize, Member, F<&ui::Scale9Sprite::getOriginalSize>)
BIND(Scale9Sprite, create, StaticOverloaded, F<&nine0>, F<&nine1>, F<&nine2a>, F<&nine2b>, F<&nine3>, Expect<1>)
