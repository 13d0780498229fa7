// Events that the dispatcher delivers to listeners.
#pragma once
#include <string>
#include <vector>

#include "base/Acceleration.h"
#include "base/Ref.h"
#include "math/Vec2.h"

namespace cc {

class Node;
class Touch;
namespace ui {
class Widget;
}

// Carries an event's kind, its stop flag and the node whose listener is being called; the stop
// flag stays set until resetStopped, so it only holds back listeners that come after the one that
// called stopPropagation.
class Event : public Ref {
public:
    // These numbers differ from EventListener::Type, where touch is split into two kinds (KEYBOARD
    // is 1 here but 3 there), so mapping one to the other needs a table, not a cast.
    enum class Type {
        TOUCH = 0,
        KEYBOARD = 1,
        ACCELERATION = 2,
        MOUSE = 3,
        FOCUS = 4,
        GAME_CONTROLLER = 5,
        CUSTOM = 6
    };

    // The type is fixed for the event's life (there is no setter); a new event starts not stopped
    // and with a null target.
    explicit Event(Type type) : _type(type) {}
    Type getType() const { return _type; }
    // Stops delivery to the listeners after the current one.
    void stopPropagation() { _isStopped = true; }
    bool isStopped() const { return _isStopped; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }
    // The dispatcher clears the stop flag before each delivery.
    void resetStopped() { _isStopped = false; }

protected:
    Type _type;
    bool _isStopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    static const int MAX_TOUCHES = 15;
    enum class EventCode { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3 };

    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return _eventCode; }
    void setEventCode(EventCode code) { _eventCode = code; }
    // The touches are not retained: they belong to whoever dispatches the event.
    const std::vector<Touch*>& getTouches() const { return _touches; }
    // Copies the vector of pointers, not the Touch objects, so the caller must keep those touches
    // alive while listeners run.
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    // Stays BEGAN until setEventCode is called, so an event reused for a later phase needs its
    // code set each time.
    EventCode _eventCode = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

class EventKeyboard : public Event {
public:
    // Key codes; the values are the integers scripts see. Each row starts at its value.
    // clang-format off
    enum class KeyCode {
        // Because rows restart at explicit values, inserting a name inside a row shifts the rest
        // of it into the next row: a new name after KEY_PAUSE would push KEY_BREAK to 6, onto
        // KEY_ESCAPE.
        KEY_NONE = 0, KEY_PAUSE, KEY_SCROLL_LOCK, KEY_PRINT, KEY_SYSREQ, KEY_BREAK,
        // KEY_ESCAPE and KEY_BACK are one value, so a switch can have a case for only one of them;
        // the same holds for the SHIFT, CTRL and ALT pairs below, where only the right-hand key
        // has its own value.
        KEY_ESCAPE = 6, KEY_BACK = 6,
        KEY_BACKSPACE = 7, KEY_TAB, KEY_BACK_TAB, KEY_RETURN, KEY_CAPS_LOCK,
        KEY_SHIFT = 12, KEY_LEFT_SHIFT = 12, KEY_RIGHT_SHIFT,
        KEY_CTRL = 14, KEY_LEFT_CTRL = 14, KEY_RIGHT_CTRL,
        KEY_ALT = 16, KEY_LEFT_ALT = 16, KEY_RIGHT_ALT,
        KEY_MENU = 18, KEY_HYPER, KEY_INSERT, KEY_HOME, KEY_PG_UP, KEY_DELETE, KEY_END, KEY_PG_DOWN,
        KEY_LEFT_ARROW = 26, KEY_RIGHT_ARROW, KEY_UP_ARROW, KEY_DOWN_ARROW, KEY_NUM_LOCK,
        // Counting on from 31, the keypad runs to KEY_KP_DELETE at 46, which is why KEY_F1 can
        // start at 47.
        KEY_KP_PLUS = 31, KEY_KP_MINUS, KEY_KP_MULTIPLY, KEY_KP_DIVIDE, KEY_KP_ENTER, KEY_KP_HOME, KEY_KP_UP,
        KEY_KP_PG_UP, KEY_KP_LEFT, KEY_KP_FIVE, KEY_KP_RIGHT, KEY_KP_END, KEY_KP_DOWN, KEY_KP_PG_DOWN,
        KEY_KP_INSERT, KEY_KP_DELETE,
        KEY_F1 = 47, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12,
        KEY_SPACE = 59, KEY_EXCLAM, KEY_QUOTE, KEY_NUMBER, KEY_DOLLAR, KEY_PERCENT, KEY_CIRCUMFLEX,
        KEY_AMPERSAND, KEY_APOSTROPHE, KEY_LEFT_PARENTHESIS, KEY_RIGHT_PARENTHESIS, KEY_ASTERISK, KEY_PLUS,
        KEY_COMMA, KEY_MINUS, KEY_PERIOD, KEY_SLASH,
        KEY_0 = 76, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,
        KEY_COLON = 86, KEY_SEMICOLON, KEY_LESS_THAN, KEY_EQUAL, KEY_GREATER_THAN, KEY_QUESTION, KEY_AT,
        KEY_CAPITAL_A = 93, KEY_CAPITAL_B, KEY_CAPITAL_C, KEY_CAPITAL_D, KEY_CAPITAL_E, KEY_CAPITAL_F,
        KEY_CAPITAL_G, KEY_CAPITAL_H, KEY_CAPITAL_I, KEY_CAPITAL_J, KEY_CAPITAL_K, KEY_CAPITAL_L, KEY_CAPITAL_M,
        KEY_CAPITAL_N, KEY_CAPITAL_O, KEY_CAPITAL_P, KEY_CAPITAL_Q, KEY_CAPITAL_R, KEY_CAPITAL_S, KEY_CAPITAL_T,
        KEY_CAPITAL_U, KEY_CAPITAL_V, KEY_CAPITAL_W, KEY_CAPITAL_X, KEY_CAPITAL_Y, KEY_CAPITAL_Z,
        KEY_LEFT_BRACKET = 119, KEY_BACK_SLASH, KEY_RIGHT_BRACKET, KEY_UNDERSCORE, KEY_GRAVE,
        // Lowercase letters run 124 to 149 (KEY_Z) and capitals 93 to 118, so a letter's case
        // changes its code by 31.
        KEY_A = 124, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
        KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
        KEY_LEFT_BRACE = 150, KEY_BAR, KEY_RIGHT_BRACE, KEY_TILDE, KEY_EURO, KEY_POUND, KEY_YEN, KEY_MIDDLE_DOT,
        KEY_SEARCH = 158, KEY_DPAD_LEFT, KEY_DPAD_RIGHT, KEY_DPAD_UP, KEY_DPAD_DOWN, KEY_DPAD_CENTER,
        // KEY_ENTER (164) is distinct from KEY_RETURN (10) and KEY_KP_ENTER (35); code that means
        // any enter key has to test all three.
        KEY_ENTER = 164, KEY_PLAY = 165,
    };
    // clang-format on

    EventKeyboard(KeyCode keyCode, bool isPressed) : Event(Type::KEYBOARD), _keyCode(keyCode), _isPressed(isPressed) {}
    // Code and pressed state are set only in the constructor, so a press and its release arrive as
    // two separate events.
    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

private:
    KeyCode _keyCode;
    bool _isPressed;
};

class EventMouse : public Event {
public:
    enum class MouseEventType { MOUSE_NONE = 0, MOUSE_DOWN = 1, MOUSE_UP = 2, MOUSE_MOVE = 3, MOUSE_SCROLL = 4 };
    // Left as a plain enum over int so its names convert implicitly to the int that setMouseButton
    // takes and getMouseButton returns.
    enum MouseButton : int { BUTTON_UNSET = -1, BUTTON_LEFT = 0, BUTTON_RIGHT = 1, BUTTON_MIDDLE = 2 };

    explicit EventMouse(MouseEventType type) : Event(Type::MOUSE), _mouseEventType(type) {}
    MouseEventType getMouseEventType() const { return _mouseEventType; }
    // Only scroll events need this; on other events both values remain 0.
    void setScrollData(float scrollX, float scrollY) {
        _scrollX = scrollX;
        _scrollY = scrollY;
    }
    float getScrollX() const { return _scrollX; }
    float getScrollY() const { return _scrollY; }
    // In view coordinates; the first call also sets the start point.
    void setCursorPosition(float x, float y);
    // The window's form: the point is given in view coordinates, so the
    // locations are GL ones, and the cursor (getCursorX/Y) is that GL point.
    void setCursorInView(float x, float y);
    void setMouseButton(int button) { _mouseButton = button; }
    int getMouseButton() const { return _mouseButton; }
    float getCursorX() const { return _x; }
    float getCursorY() const { return _y; }
    // GL coordinates (through the director).
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const;
    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _prevPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }

private:
    MouseEventType _mouseEventType;
    // Stays BUTTON_UNSET (-1) unless setMouseButton is called, so a listener has to allow for it
    // on events that carry no button.
    int _mouseButton = BUTTON_UNSET;
    float _x = 0.f, _y = 0.f;
    float _scrollX = 0.f, _scrollY = 0.f;
    // Each event object starts uncaptured, so the start point belongs to that object's first
    // setCursorPosition call.
    bool _startPointCaptured = false;
    Vec2 _startPoint, _point, _prevPoint;
};

// Holds its own copy of the reading; getAcceleration hands back a non-const pointer into the
// event, valid only while the event lives, so a listener's changes are seen by later listeners.
class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION) { setAcceleration(acc); }
    Acceleration* getAcceleration() { return &_acc; }
    // Copies x, y, z and timestamp one by one into the event's own Acceleration.
    void setAcceleration(const Acceleration& acc) {
        _acc.x = acc.x;
        _acc.y = acc.y;
        _acc.z = acc.z;
        _acc.timestamp = acc.timestamp;
    }

private:
    Acceleration _acc;
};

// The name is fixed at construction; the user data is neither owned nor freed by the event, so the
// dispatcher's caller keeps it alive for the whole dispatch.
class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), _eventName(eventName) {}
    const std::string& getEventName() const { return _eventName; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _eventName;
    void* _userData = nullptr;
};

// Focus moving between widgets; the widgets are not retained.
class EventFocus : public Event {
public:
    // Both pointers are stored as given; the event reads nothing through them.
    EventFocus(ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus)
        : Event(Type::FOCUS), _widgetLoseFocus(widgetLoseFocus), _widgetGetFocus(widgetGetFocus) {}
    ui::Widget* getWidgetLoseFocus() const { return _widgetLoseFocus; }
    ui::Widget* getWidgetGetFocus() const { return _widgetGetFocus; }

private:
    ui::Widget* _widgetLoseFocus;
    ui::Widget* _widgetGetFocus;
};

}  // namespace cc
