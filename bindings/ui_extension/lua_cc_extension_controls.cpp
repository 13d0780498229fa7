// The extension classes of module "cc": the bindings of the controls.
#include "extension/Control.h"
#include "ui/Scale9Sprite.h"

#include "bindings/ui_extension/lua_cc_extension_module.h"

namespace {
using cc::extension::ControlButton;
using cc::extension::ControlSlider;
using cc::extension::ControlSwitch;
using Sprite = cc::Sprite;
using Label = cc::Label;
}  // namespace

// ---------------------------------------------------------------- cc.Control

BIND(Control, setEnabled, Member, F<&cc::extension::Control::setEnabled>)
BIND(Control, onTouchMoved, Member, F<&cc::extension::Control::onTouchMoved>)
BIND(Control, getState, Member, F<&cc::extension::Control::getState>)
BIND(Control, onTouchEnded, Member, F<&cc::extension::Control::onTouchEnded>)
BIND(Control, sendActionsForControlEvents, Member,
     F<sig<void(cc::extension::Control::EventType)>(&cc::extension::Control::sendActionsForControlEvents)>)
BIND(Control, setSelected, Member, F<&cc::extension::Control::setSelected>)
BIND(Control, isEnabled, Member, F<&cc::extension::Control::isEnabled>)
BIND(Control, onTouchCancelled, Member, F<&cc::extension::Control::onTouchCancelled>)
BIND(Control, needsLayout, Member, F<&cc::extension::Control::needsLayout>)
BIND(Control, onTouchBegan, Member, F<&cc::extension::Control::onTouchBegan>)
BIND(Control, hasVisibleParents, Member, F<&cc::extension::Control::hasVisibleParents>)
BIND(Control, isSelected, Member, F<&cc::extension::Control::isSelected>)
BIND(Control, isTouchInside, Member, F<&cc::extension::Control::isTouchInside>)
BIND(Control, setHighlighted, Member, F<&cc::extension::Control::setHighlighted>)
BIND(Control, getTouchLocation, Member, F<&cc::extension::Control::getTouchLocation>)
BIND(Control, isHighlighted, Member, F<&cc::extension::Control::isHighlighted>)
BIND(Control, create, Static, F<&cc::extension::Control::create>)

// ---------------------------------------------------------------- cc.ControlHuePicker

BIND_NEW(ControlHuePicker, New<>)
BIND(ControlHuePicker, setEnabled, Member, F<&cc::extension::ControlHuePicker::setEnabled>)
BIND(ControlHuePicker, initWithTargetAndPos, Member, F<&cc::extension::ControlHuePicker::initWithTargetAndPos>)
BIND(ControlHuePicker, setHue, Member, F<&cc::extension::ControlHuePicker::setHue>)
BIND(ControlHuePicker, getStartPos, Member, F<&cc::extension::ControlHuePicker::getStartPos>)
BIND(ControlHuePicker, getHue, Member, F<&cc::extension::ControlHuePicker::getHue>)
BIND(ControlHuePicker, getSlider, Member, F<&cc::extension::ControlHuePicker::getSlider>)
BIND(ControlHuePicker, setBackground, Member, F<&cc::extension::ControlHuePicker::setBackground>)
BIND(ControlHuePicker, setHuePercentage, Member, F<&cc::extension::ControlHuePicker::setHuePercentage>)
BIND(ControlHuePicker, getBackground, Member, F<&cc::extension::ControlHuePicker::getBackground>)
BIND(ControlHuePicker, getHuePercentage, Member, F<&cc::extension::ControlHuePicker::getHuePercentage>)
BIND(ControlHuePicker, setSlider, Member, F<&cc::extension::ControlHuePicker::setSlider>)
BIND(ControlHuePicker, create, Static, F<&cc::extension::ControlHuePicker::create>)

// ---------------------------------------------------------------- cc.ControlStepper

BIND_NEW(ControlStepper, New<>)
BIND(ControlStepper, setMinusSprite, Member, F<&cc::extension::ControlStepper::setMinusSprite>)
BIND(ControlStepper, getMinusLabel, Member, F<&cc::extension::ControlStepper::getMinusLabel>)
BIND(ControlStepper, setWraps, Member, F<&cc::extension::ControlStepper::setWraps>)
BIND(ControlStepper, isContinuous, Member, F<&cc::extension::ControlStepper::isContinuous>)
BIND(ControlStepper, getMinusSprite, Member, F<&cc::extension::ControlStepper::getMinusSprite>)
BIND(ControlStepper, updateLayoutUsingTouchLocation, Member,
     F<&cc::extension::ControlStepper::updateLayoutUsingTouchLocation>)
BIND(ControlStepper, setValueWithSendingEvent, Member, F<&cc::extension::ControlStepper::setValueWithSendingEvent>)
BIND(ControlStepper, getPlusLabel, Member, F<&cc::extension::ControlStepper::getPlusLabel>)
BIND(ControlStepper, stopAutorepeat, Member, F<&cc::extension::ControlStepper::stopAutorepeat>)
BIND(ControlStepper, setMinimumValue, Member, F<&cc::extension::ControlStepper::setMinimumValue>)
BIND(ControlStepper, getPlusSprite, Member, F<&cc::extension::ControlStepper::getPlusSprite>)
BIND(ControlStepper, setPlusSprite, Member, F<&cc::extension::ControlStepper::setPlusSprite>)
BIND(ControlStepper, setMinusLabel, Member, F<&cc::extension::ControlStepper::setMinusLabel>)
BIND(ControlStepper, setValue, Member, F<&cc::extension::ControlStepper::setValue>)
BIND(ControlStepper, setStepValue, Member, F<&cc::extension::ControlStepper::setStepValue>)
BIND(ControlStepper, setMaximumValue, Member, F<&cc::extension::ControlStepper::setMaximumValue>)
BIND(ControlStepper, update, Member, F<&cc::extension::ControlStepper::update>)
BIND(ControlStepper, startAutorepeat, Member, F<&cc::extension::ControlStepper::startAutorepeat>)
BIND(ControlStepper, initWithMinusSpriteAndPlusSprite, Member,
     F<&cc::extension::ControlStepper::initWithMinusSpriteAndPlusSprite>)
BIND(ControlStepper, getValue, Member, F<&cc::extension::ControlStepper::getValue>)
BIND(ControlStepper, setPlusLabel, Member, F<&cc::extension::ControlStepper::setPlusLabel>)
BIND(ControlStepper, create, Static, F<&cc::extension::ControlStepper::create>)

// ---------------------------------------------------------------- cc.ControlColourPicker

BIND_NEW(ControlColourPicker, New<>)
BIND(ControlColourPicker, setEnabled, Member, F<&cc::extension::ControlColourPicker::setEnabled>)
BIND(ControlColourPicker, getHuePicker, Member, F<&cc::extension::ControlColourPicker::getHuePicker>)
BIND(ControlColourPicker, setColor, Member, F<&cc::extension::ControlColourPicker::setColor>)
BIND(ControlColourPicker, hueSliderValueChanged, Member, F<&cc::extension::ControlColourPicker::hueSliderValueChanged>)
BIND(ControlColourPicker, getcolourPicker, Member, F<&cc::extension::ControlColourPicker::getcolourPicker>)
BIND(ControlColourPicker, setBackground, Member, F<&cc::extension::ControlColourPicker::setBackground>)
BIND(ControlColourPicker, init, Member, F<&cc::extension::ControlColourPicker::init>)
BIND(ControlColourPicker, setcolourPicker, Member, F<&cc::extension::ControlColourPicker::setcolourPicker>)
BIND(ControlColourPicker, colourSliderValueChanged, Member,
     F<&cc::extension::ControlColourPicker::colourSliderValueChanged>)
BIND(ControlColourPicker, setHuePicker, Member, F<&cc::extension::ControlColourPicker::setHuePicker>)
BIND(ControlColourPicker, getBackground, Member, F<&cc::extension::ControlColourPicker::getBackground>)
BIND(ControlColourPicker, create, Static, F<&cc::extension::ControlColourPicker::create>)

// ---------------------------------------------------------------- cc.ControlButton

BIND(ControlButton, isPushed, Member, F<&ControlButton::isPushed>)
BIND(ControlButton, setSelected, Member, F<&ControlButton::setSelected>)
BIND(ControlButton, setTitleLabelForState, Member, F<&ControlButton::setTitleLabelForState>)
BIND(ControlButton, setAdjustBackgroundImage, Member, F<&ControlButton::setAdjustBackgroundImage>)
BIND(ControlButton, setHighlighted, Member, F<&ControlButton::setHighlighted>)
BIND(ControlButton, setZoomOnTouchDown, Member, F<&ControlButton::setZoomOnTouchDown>)
BIND(ControlButton, setTitleForState, Member, F<&ControlButton::setTitleForState>)
BIND(ControlButton, setLabelAnchorPoint, Member, F<&ControlButton::setLabelAnchorPoint>)
BIND(ControlButton, getLabelAnchorPoint, Member, F<&ControlButton::getLabelAnchorPoint>)
BIND(ControlButton, getTitleTTFSizeForState, Member, F<&ControlButton::getTitleTTFSizeForState>)
BIND(ControlButton, setTitleTTFForState, Member, F<&ControlButton::setTitleTTFForState>)
BIND(ControlButton, setTitleTTFSizeForState, Member, F<&ControlButton::setTitleTTFSizeForState>)
BIND(ControlButton, setTitleLabel, Member, F<&ControlButton::setTitleLabel>)
BIND(ControlButton, setPreferredSize, Member, F<&ControlButton::setPreferredSize>)
BIND(ControlButton, getCurrentTitleColor, Member, F<&ControlButton::getCurrentTitleColor>)
BIND(ControlButton, setEnabled, Member, F<&ControlButton::setEnabled>)
BIND(ControlButton, getBackgroundSpriteForState, Member, F<&ControlButton::getBackgroundSpriteForState>)
BIND(ControlButton, getHorizontalOrigin, Member, F<&ControlButton::getHorizontalOrigin>)
BIND(ControlButton, needsLayout, Member, F<&ControlButton::needsLayout>)
BIND(ControlButton, getCurrentTitle, Member, F<&ControlButton::getCurrentTitle>)
BIND(ControlButton, getScaleRatio, Member, F<&ControlButton::getScaleRatio>)
BIND(ControlButton, getTitleTTFForState, Member, F<&ControlButton::getTitleTTFForState>)
BIND(ControlButton, getBackgroundSprite, Member, F<&ControlButton::getBackgroundSprite>)
BIND(ControlButton, getTitleColorForState, Member, F<&ControlButton::getTitleColorForState>)
BIND(ControlButton, setTitleColorForState, Member, F<&ControlButton::setTitleColorForState>)
BIND(ControlButton, doesAdjustBackgroundImage, Member, F<&ControlButton::doesAdjustBackgroundImage>)
BIND(ControlButton, setBackgroundSpriteFrameForState, Member, F<&ControlButton::setBackgroundSpriteFrameForState>)
BIND(ControlButton, setBackgroundSpriteForState, Member, F<&ControlButton::setBackgroundSpriteForState>)
BIND(ControlButton, setScaleRatio, Member, F<&ControlButton::setScaleRatio>)
BIND(ControlButton, setBackgroundSprite, Member, F<&ControlButton::setBackgroundSprite>)
BIND(ControlButton, getTitleLabel, Member, F<&ControlButton::getTitleLabel>)
BIND(ControlButton, getPreferredSize, Member, F<&ControlButton::getPreferredSize>)
BIND(ControlButton, getVerticalMargin, Member, F<&ControlButton::getVerticalMargin>)
BIND(ControlButton, getTitleLabelForState, Member, F<&ControlButton::getTitleLabelForState>)
BIND(ControlButton, setMargins, Member, F<&ControlButton::setMargins>)
BIND(ControlButton, setTitleBMFontForState, Member, F<&ControlButton::setTitleBMFontForState>)
BIND(ControlButton, getTitleBMFontForState, Member, F<&ControlButton::getTitleBMFontForState>)
BIND(ControlButton, getZoomOnTouchDown, Member, F<&ControlButton::getZoomOnTouchDown>)
BIND(ControlButton, getTitleForState, Member, F<&ControlButton::getTitleForState>)
BIND(ControlButton, create, StaticOverloaded, F<sig<ControlButton*(cc::ui::Scale9Sprite*)>(&ControlButton::create)>,
     F<sig<ControlButton*()>(&ControlButton::create)>,
     F<sig<ControlButton*(cc::Node*, cc::ui::Scale9Sprite*)>(&ControlButton::create)>,
     F<sig<ControlButton*(const std::string&, const std::string&, float)>(&ControlButton::create)>)

// ---------------------------------------------------------------- cc.ControlSlider

BIND_NEW(ControlSlider, New<>)
BIND(ControlSlider, getSelectedThumbSprite, Member, F<&ControlSlider::getSelectedThumbSprite>)
BIND(ControlSlider, locationFromTouch, Member, F<&ControlSlider::locationFromTouch>)
BIND(ControlSlider, setSelectedThumbSprite, Member, F<&ControlSlider::setSelectedThumbSprite>)
BIND(ControlSlider, setProgressSprite, Member, F<&ControlSlider::setProgressSprite>)
BIND(ControlSlider, getMaximumAllowedValue, Member, F<&ControlSlider::getMaximumAllowedValue>)
BIND(ControlSlider, getMinimumAllowedValue, Member, F<&ControlSlider::getMinimumAllowedValue>)
BIND(ControlSlider, getMinimumValue, Member, F<&ControlSlider::getMinimumValue>)
BIND(ControlSlider, setThumbSprite, Member, F<&ControlSlider::setThumbSprite>)
BIND(ControlSlider, setMinimumValue, Member, F<&ControlSlider::setMinimumValue>)
BIND(ControlSlider, setMinimumAllowedValue, Member, F<&ControlSlider::setMinimumAllowedValue>)
BIND(ControlSlider, setEnabled, Member, F<&ControlSlider::setEnabled>)
BIND(ControlSlider, setValue, Member, F<&ControlSlider::setValue>)
BIND(ControlSlider, setMaximumValue, Member, F<&ControlSlider::setMaximumValue>)
BIND(ControlSlider, needsLayout, Member, F<&ControlSlider::needsLayout>)
BIND(ControlSlider, getBackgroundSprite, Member, F<&ControlSlider::getBackgroundSprite>)
BIND(ControlSlider, initWithSprites, MemberOverloaded,
     F<sig<bool(Sprite*, Sprite*, Sprite*, Sprite*)>(&ControlSlider::initWithSprites)>,
     F<sig<bool(Sprite*, Sprite*, Sprite*)>(&ControlSlider::initWithSprites)>)
BIND(ControlSlider, getMaximumValue, Member, F<&ControlSlider::getMaximumValue>)
BIND(ControlSlider, isTouchInside, Member, F<&ControlSlider::isTouchInside>)
BIND(ControlSlider, getValue, Member, F<&ControlSlider::getValue>)
BIND(ControlSlider, getThumbSprite, Member, F<&ControlSlider::getThumbSprite>)
BIND(ControlSlider, getProgressSprite, Member, F<&ControlSlider::getProgressSprite>)
BIND(ControlSlider, setBackgroundSprite, Member, F<&ControlSlider::setBackgroundSprite>)
BIND(ControlSlider, setMaximumAllowedValue, Member, F<&ControlSlider::setMaximumAllowedValue>)
BIND(ControlSlider, create, StaticOverloaded, F<sig<ControlSlider*(Sprite*, Sprite*, Sprite*)>(&ControlSlider::create)>,
     F<sig<ControlSlider*(const char*, const char*, const char*)>(&ControlSlider::create)>,
     F<sig<ControlSlider*(const char*, const char*, const char*, const char*)>(&ControlSlider::create)>,
     F<sig<ControlSlider*(Sprite*, Sprite*, Sprite*, Sprite*)>(&ControlSlider::create)>)

// ---------------------------------------------------------------- cc.ControlSaturationBrightnessPicker

BIND_NEW(ControlSaturationBrightnessPicker, New<>)
BIND(ControlSaturationBrightnessPicker, getShadow, Member,
     F<&cc::extension::ControlSaturationBrightnessPicker::getShadow>)
BIND(ControlSaturationBrightnessPicker, initWithTargetAndPos, Member,
     F<&cc::extension::ControlSaturationBrightnessPicker::initWithTargetAndPos>)
BIND(ControlSaturationBrightnessPicker, getStartPos, Member,
     F<&cc::extension::ControlSaturationBrightnessPicker::getStartPos>)
BIND(ControlSaturationBrightnessPicker, getOverlay, Member,
     F<&cc::extension::ControlSaturationBrightnessPicker::getOverlay>)
BIND(ControlSaturationBrightnessPicker, setEnabled, Member,
     F<&cc::extension::ControlSaturationBrightnessPicker::setEnabled>)
BIND(ControlSaturationBrightnessPicker, getSlider, Member,
     F<&cc::extension::ControlSaturationBrightnessPicker::getSlider>)
BIND(ControlSaturationBrightnessPicker, getBackground, Member,
     F<&cc::extension::ControlSaturationBrightnessPicker::getBackground>)
BIND(ControlSaturationBrightnessPicker, getSaturation, Member,
     F<&cc::extension::ControlSaturationBrightnessPicker::getSaturation>)
BIND(ControlSaturationBrightnessPicker, getBrightness, Member,
     F<&cc::extension::ControlSaturationBrightnessPicker::getBrightness>)
BIND(ControlSaturationBrightnessPicker, create, Static, F<&cc::extension::ControlSaturationBrightnessPicker::create>)

// ---------------------------------------------------------------- cc.ControlPotentiometer

BIND_NEW(ControlPotentiometer, New<>)
BIND(ControlPotentiometer, setPreviousLocation, Member, F<&cc::extension::ControlPotentiometer::setPreviousLocation>)
BIND(ControlPotentiometer, setValue, Member, F<&cc::extension::ControlPotentiometer::setValue>)
BIND(ControlPotentiometer, getProgressTimer, Member, F<&cc::extension::ControlPotentiometer::getProgressTimer>)
BIND(ControlPotentiometer, getMaximumValue, Member, F<&cc::extension::ControlPotentiometer::getMaximumValue>)
BIND(ControlPotentiometer, angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint, Member,
     F<&cc::extension::ControlPotentiometer::angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint>)
BIND(ControlPotentiometer, potentiometerBegan, Member, F<&cc::extension::ControlPotentiometer::potentiometerBegan>)
BIND(ControlPotentiometer, setMaximumValue, Member, F<&cc::extension::ControlPotentiometer::setMaximumValue>)
BIND(ControlPotentiometer, getMinimumValue, Member, F<&cc::extension::ControlPotentiometer::getMinimumValue>)
BIND(ControlPotentiometer, setThumbSprite, Member, F<&cc::extension::ControlPotentiometer::setThumbSprite>)
BIND(ControlPotentiometer, getValue, Member, F<&cc::extension::ControlPotentiometer::getValue>)
BIND(ControlPotentiometer, getPreviousLocation, Member, F<&cc::extension::ControlPotentiometer::getPreviousLocation>)
BIND(ControlPotentiometer, distanceBetweenPointAndPoint, Member,
     F<&cc::extension::ControlPotentiometer::distanceBetweenPointAndPoint>)
BIND(ControlPotentiometer, potentiometerEnded, Member, F<&cc::extension::ControlPotentiometer::potentiometerEnded>)
BIND(ControlPotentiometer, setProgressTimer, Member, F<&cc::extension::ControlPotentiometer::setProgressTimer>)
BIND(ControlPotentiometer, setMinimumValue, Member, F<&cc::extension::ControlPotentiometer::setMinimumValue>)
BIND(ControlPotentiometer, getThumbSprite, Member, F<&cc::extension::ControlPotentiometer::getThumbSprite>)
BIND(ControlPotentiometer, initWithTrackSprite_ProgressTimer_ThumbSprite, Member,
     F<&cc::extension::ControlPotentiometer::initWithTrackSprite_ProgressTimer_ThumbSprite>)
BIND(ControlPotentiometer, potentiometerMoved, Member, F<&cc::extension::ControlPotentiometer::potentiometerMoved>)
BIND(ControlPotentiometer, create, Static, F<&cc::extension::ControlPotentiometer::create>)

// ---------------------------------------------------------------- cc.ControlSwitch

BIND_NEW(ControlSwitch, New<>)
BIND(ControlSwitch, setEnabled, Member, F<&ControlSwitch::setEnabled>)
BIND(ControlSwitch, setOn, MemberOverloaded, F<sig<void(bool)>(&ControlSwitch::setOn)>,
     F<sig<void(bool, bool)>(&ControlSwitch::setOn)>)
BIND(ControlSwitch, isOn, Member, F<&ControlSwitch::isOn>)
BIND(ControlSwitch, initWithMaskSprite, MemberOverloaded,
     F<sig<bool(Sprite*, Sprite*, Sprite*, Sprite*, Label*, Label*)>(&ControlSwitch::initWithMaskSprite)>,
     F<sig<bool(Sprite*, Sprite*, Sprite*, Sprite*)>(&ControlSwitch::initWithMaskSprite)>)
BIND(ControlSwitch, hasMoved, Member, F<&ControlSwitch::hasMoved>)
BIND(ControlSwitch, locationFromTouch, Member, F<&ControlSwitch::locationFromTouch>)
BIND(ControlSwitch, create, StaticOverloaded,
     F<sig<ControlSwitch*(Sprite*, Sprite*, Sprite*, Sprite*)>(&ControlSwitch::create)>,
     F<sig<ControlSwitch*(Sprite*, Sprite*, Sprite*, Sprite*, Label*, Label*)>(&ControlSwitch::create)>)
