// Module "ccui": the bindings of the buttons, check boxes, image views,
// loading bars and sliders. An omitted texture type is the local one.
#include "text/Label.h"
#include "ui/Controls.h"

#include "bindings/ui_extension/lua_cc_ui_module.h"

namespace {
namespace ui = cc::ui;
using TexType = ui::Widget::TextureResType;
// The texture type each wrapper below passes when a Lua call leaves it out, including each
// loadLocal instance. For example, a bound loadTextureNormal("a.png") runs
// loadTextureNormal("a.png", LOCAL).
constexpr TexType kLocal = TexType::LOCAL;

// A loader of one texture with the texture type left out.
template <class W, void (W::*Load)(const std::string&, TexType)>
void loadLocal(W* w, const std::string& file) {
    (w->*Load)(file, kLocal);
}

// The zero-argument Button creator. button1 to button3 fill missing image names with empty strings
// and the type with kLocal; only button4 takes the type from Lua.
ui::Button* button0() { return ui::Button::create(); }
// button1("n.png") becomes create("n.png", "", "", kLocal).
ui::Button* button1(const std::string& n) { return ui::Button::create(n, "", "", kLocal); }
ui::Button* button2(const std::string& n, const std::string& s) { return ui::Button::create(n, s, "", kLocal); }
ui::Button* button3(const std::string& n, const std::string& s, const std::string& d) {
    return ui::Button::create(n, s, d, kLocal);
}
ui::Button* button4(const std::string& n, const std::string& s, const std::string& d, TexType t) {
    return ui::Button::create(n, s, d, t);
}
// Member wrappers for Button::loadTextures, listed before the full member. With two names the
// disabled texture is empty: buttonTextures2(b, "n.png", "s.png") loads ("n.png", "s.png", "",
// kLocal).
void buttonTextures2(ui::Button* b, const std::string& n, const std::string& s) { b->loadTextures(n, s, "", kLocal); }
// All three names are given, so only the texture type takes its default.
void buttonTextures3(ui::Button* b, const std::string& n, const std::string& s, const std::string& d) {
    b->loadTextures(n, s, d, kLocal);
}

// CheckBox creators take none, five or six arguments, so the ccui.CheckBox create list has no form
// with one to four arguments.
ui::CheckBox* box0() { return ui::CheckBox::create(); }
ui::CheckBox* box5(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                   const std::string& e) {
    return ui::CheckBox::create(a, b, c, d, e, kLocal);
}
// Six arguments pass straight through, with the caller's texture type.
ui::CheckBox* box6(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                   const std::string& e, TexType t) {
    return ui::CheckBox::create(a, b, c, d, e, t);
}
// The five-texture loader with the type left out, bound ahead of CheckBox::loadTextures under the
// same Lua name.
void boxTextures5(ui::CheckBox* box, const std::string& a, const std::string& b, const std::string& c,
                  const std::string& d, const std::string& e) {
    box->loadTextures(a, b, c, d, e, kLocal);
}

// ImageView creators take nothing, a file loaded as local, or a file and its texture type.
ui::ImageView* image0() { return ui::ImageView::create(); }
ui::ImageView* image1(const std::string& f) { return ui::ImageView::create(f, kLocal); }
ui::ImageView* image2(const std::string& f, TexType t) { return ui::ImageView::create(f, t); }

// LoadingBar creators. A texture alone gets percent 0: bar1("bar.png") calls create("bar.png",
// 0.f).
ui::LoadingBar* bar0() { return ui::LoadingBar::create(); }
ui::LoadingBar* bar1(const std::string& t) { return ui::LoadingBar::create(t, 0.f); }
ui::LoadingBar* bar2(const std::string& t, float p) { return ui::LoadingBar::create(t, p); }

// Slider's three slid-ball textures with the type set to kLocal. The single-texture slider loaders
// use loadLocal instances instead.
void ballTextures3(ui::Slider* s, const std::string& a, const std::string& b, const std::string& c) {
    s->loadSlidBallTextures(a, b, c, kLocal);
}
}  // namespace

using ui::Button;
using ui::CheckBox;
using ui::ImageView;
using ui::LoadingBar;
using ui::Slider;

// Each single-texture loader is bound twice under one Lua name: first a loadLocal instance that
// takes only the file, then the member that also takes the type. The template's member-pointer
// argument makes each instance a separate function, so the member must have the (const
// std::string&, TexType) signature. The controls in this file are made through New<>. Each create
// list runs in order of non-decreasing argument count.
BIND_NEW(Button, New<>)
BIND(Button, getTitleText, Member, F<&Button::getTitleText>)
BIND(Button, setTitleFontSize, Member, F<&Button::setTitleFontSize>)
BIND(Button, setScale9Enabled, Member, F<&Button::setScale9Enabled>)
BIND(Button, getTitleRenderer, Member, F<&Button::getTitleRenderer>)
BIND(Button, getZoomScale, Member, F<&Button::getZoomScale>)
BIND(Button, getCapInsetsDisabledRenderer, Member, F<&Button::getCapInsetsDisabledRenderer>)
BIND(Button, setTitleColor, Member, F<&Button::setTitleColor>)
BIND(Button, setCapInsetsDisabledRenderer, Member, F<&Button::setCapInsetsDisabledRenderer>)
BIND(Button, setCapInsets, Member, F<&Button::setCapInsets>)
BIND(Button, loadTextureDisabled, Member, F<&loadLocal<Button, &Button::loadTextureDisabled>>,
     F<&Button::loadTextureDisabled>)
BIND(Button, setTitleText, Member, F<&Button::setTitleText>)
BIND(Button, setCapInsetsNormalRenderer, Member, F<&Button::setCapInsetsNormalRenderer>)
BIND(Button, loadTexturePressed, Member, F<&loadLocal<Button, &Button::loadTexturePressed>>,
     F<&Button::loadTexturePressed>)
BIND(Button, setTitleFontName, Member, F<&Button::setTitleFontName>)
BIND(Button, getCapInsetsNormalRenderer, Member, F<&Button::getCapInsetsNormalRenderer>)
BIND(Button, getCapInsetsPressedRenderer, Member, F<&Button::getCapInsetsPressedRenderer>)
BIND(Button, loadTextures, Member, F<&buttonTextures2>, F<&buttonTextures3>, F<&Button::loadTextures>)
BIND(Button, isScale9Enabled, Member, F<&Button::isScale9Enabled>)
BIND(Button, loadTextureNormal, Member, F<&loadLocal<Button, &Button::loadTextureNormal>>,
     F<&Button::loadTextureNormal>)
BIND(Button, setCapInsetsPressedRenderer, Member, F<&Button::setCapInsetsPressedRenderer>)
BIND(Button, getTitleFontSize, Member, F<&Button::getTitleFontSize>)
BIND(Button, getTitleFontName, Member, F<&Button::getTitleFontName>)
BIND(Button, getTitleColor, Member, F<&Button::getTitleColor>)
BIND(Button, setPressedActionEnabled, Member, F<&Button::setPressedActionEnabled>)
BIND(Button, setZoomScale, Member, F<&Button::setZoomScale>)
BIND(Button, create, StaticOverloaded, F<&button0>, F<&button1>, F<&button2>, F<&button3>, F<&button4>, Expect<0>)
BIND(Button, createInstance, Static, F<&Button::createInstance>)

BIND_NEW(CheckBox, New<>)
BIND(CheckBox, loadTextureBackGroundSelected, Member, F<&loadLocal<CheckBox, &CheckBox::loadTextureBackGroundSelected>>,
     F<&CheckBox::loadTextureBackGroundSelected>)
BIND(CheckBox, loadTextureBackGroundDisabled, Member, F<&loadLocal<CheckBox, &CheckBox::loadTextureBackGroundDisabled>>,
     F<&CheckBox::loadTextureBackGroundDisabled>)
BIND(CheckBox, setSelected, Member, F<&CheckBox::setSelected>)
BIND(CheckBox, addEventListener, Member, F<&CheckBox::addEventListener>)
BIND(CheckBox, loadTextureFrontCross, Member, F<&loadLocal<CheckBox, &CheckBox::loadTextureFrontCross>>,
     F<&CheckBox::loadTextureFrontCross>)
BIND(CheckBox, isSelected, Member, F<&CheckBox::isSelected>)
BIND(CheckBox, loadTextures, Member, F<&boxTextures5>, F<&CheckBox::loadTextures>)
BIND(CheckBox, loadTextureBackGround, Member, F<&loadLocal<CheckBox, &CheckBox::loadTextureBackGround>>,
     F<&CheckBox::loadTextureBackGround>)
BIND(CheckBox, loadTextureFrontCrossDisabled, Member, F<&loadLocal<CheckBox, &CheckBox::loadTextureFrontCrossDisabled>>,
     F<&CheckBox::loadTextureFrontCrossDisabled>)
BIND(CheckBox, create, StaticOverloaded, F<&box0>, F<&box5>, F<&box6>, Expect<0>)
BIND(CheckBox, createInstance, Static, F<&CheckBox::createInstance>)

BIND_NEW(ImageView, New<>)
BIND(ImageView, loadTexture, Member, F<&loadLocal<ImageView, &ImageView::loadTexture>>, F<&ImageView::loadTexture>)
BIND(ImageView, setScale9Enabled, Member, F<&ImageView::setScale9Enabled>)
BIND(ImageView, setTextureRect, Member, F<&ImageView::setTextureRect>)
BIND(ImageView, setCapInsets, Member, F<&ImageView::setCapInsets>)
BIND(ImageView, getCapInsets, Member, F<&ImageView::getCapInsets>)
BIND(ImageView, isScale9Enabled, Member, F<&ImageView::isScale9Enabled>)
BIND(ImageView, create, StaticOverloaded, F<&image0>, F<&image1>, F<&image2>, Expect<0>)
BIND(ImageView, createInstance, Static, F<&ImageView::createInstance>)

BIND_NEW(LoadingBar, New<>)
BIND(LoadingBar, setPercent, Member, F<&LoadingBar::setPercent>)
BIND(LoadingBar, loadTexture, Member, F<&loadLocal<LoadingBar, &LoadingBar::loadTexture>>, F<&LoadingBar::loadTexture>)
BIND(LoadingBar, setDirection, Member, F<&LoadingBar::setDirection>)
BIND(LoadingBar, setScale9Enabled, Member, F<&LoadingBar::setScale9Enabled>)
BIND(LoadingBar, setCapInsets, Member, F<&LoadingBar::setCapInsets>)
BIND(LoadingBar, getDirection, Member, F<&LoadingBar::getDirection>)
BIND(LoadingBar, getCapInsets, Member, F<&LoadingBar::getCapInsets>)
BIND(LoadingBar, isScale9Enabled, Member, F<&LoadingBar::isScale9Enabled>)
BIND(LoadingBar, getPercent, Member, F<&LoadingBar::getPercent>)
BIND(LoadingBar, create, StaticOverloaded, F<&bar0>, F<&bar1>, F<&bar2>, Expect<0>)
BIND(LoadingBar, createInstance, Static, F<&LoadingBar::createInstance>)

BIND_NEW(Slider, New<>)
BIND(Slider, setPercent, Member, F<&Slider::setPercent>)
BIND(Slider, loadSlidBallTextureDisabled, Member, F<&loadLocal<Slider, &Slider::loadSlidBallTextureDisabled>>,
     F<&Slider::loadSlidBallTextureDisabled>)
BIND(Slider, loadSlidBallTextureNormal, Member, F<&loadLocal<Slider, &Slider::loadSlidBallTextureNormal>>,
     F<&Slider::loadSlidBallTextureNormal>)
BIND(Slider, loadBarTexture, Member, F<&loadLocal<Slider, &Slider::loadBarTexture>>, F<&Slider::loadBarTexture>)
BIND(Slider, loadProgressBarTexture, Member, F<&loadLocal<Slider, &Slider::loadProgressBarTexture>>,
     F<&Slider::loadProgressBarTexture>)
BIND(Slider, loadSlidBallTextures, Member, F<&ballTextures3>, F<&Slider::loadSlidBallTextures>)
BIND(Slider, setCapInsetProgressBarRebderer, Member, F<&Slider::setCapInsetProgressBarRebderer>)
BIND(Slider, setCapInsetsBarRenderer, Member, F<&Slider::setCapInsetsBarRenderer>)
BIND(Slider, getCapInsetsProgressBarRebderer, Member, F<&Slider::getCapInsetsProgressBarRebderer>)
BIND(Slider, setScale9Enabled, Member, F<&Slider::setScale9Enabled>)
BIND(Slider, setCapInsets, Member, F<&Slider::setCapInsets>)
BIND(Slider, addEventListener, Member, F<&Slider::addEventListener>)
BIND(Slider, loadSlidBallTexturePressed, Member, F<&loadLocal<Slider, &Slider::loadSlidBallTexturePressed>>,
     F<&Slider::loadSlidBallTexturePressed>)
BIND(Slider, isScale9Enabled, Member, F<&Slider::isScale9Enabled>)
BIND(Slider, getCapInsetsBarRenderer, Member, F<&Slider::getCapInsetsBarRenderer>)
BIND(Slider, getPercent, Member, F<&Slider::getPercent>)
BIND(Slider, create, Static, F<&Slider::create>)
BIND(Slider, createInstance, Static, F<&Slider::createInstance>)
