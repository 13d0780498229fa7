/*
 * Routes text input to at most one attached delegate out of those registered. Each IMEDelegate
 * registers with the single dispatcher when constructed and unregisters when destroyed. attach and
 * detach ask through canAttachWithIME and canDetachWithIME and report through didAttachWithIME and
 * didDetachWithIME. Text and backward deletes reach only the attached delegate and are dropped
 * when none is attached.
 */
#include "platform/IMEDispatcher.h"

#include <algorithm>

namespace cc {

IMEDelegate::IMEDelegate() { IMEDispatcher::getInstance()->addDelegate(this); }
IMEDelegate::~IMEDelegate() { IMEDispatcher::getInstance()->removeDelegate(this); }
bool IMEDelegate::attachWithIME() { return IMEDispatcher::getInstance()->attach(this); }
bool IMEDelegate::detachWithIME() { return IMEDispatcher::getInstance()->detach(this); }

IMEDispatcher* IMEDispatcher::getInstance() {
    // Never destroyed: delegates may outlive static destruction.
    static IMEDispatcher* instance = new IMEDispatcher();
    return instance;
}

// Null and already-registered delegates are ignored, so each delegate appears once.
void IMEDispatcher::addDelegate(IMEDelegate* delegate) {
    if (delegate && std::find(_delegates.begin(), _delegates.end(), delegate) == _delegates.end())
        _delegates.push_back(delegate);
}

// Removing the attached delegate clears the attachment without calling didDetachWithIME.
void IMEDispatcher::removeDelegate(IMEDelegate* delegate) {
    _delegates.erase(std::remove(_delegates.begin(), _delegates.end(), delegate), _delegates.end());
    if (_attached == delegate) _attached = nullptr;
}

// Only registered delegates can attach. The current delegate must agree to detach first; if the
// new one then refuses, none stays attached.
bool IMEDispatcher::attach(IMEDelegate* delegate) {
    if (!delegate || std::find(_delegates.begin(), _delegates.end(), delegate) == _delegates.end()) return false;
    if (_attached == delegate) return true;
    if (_attached) {
        if (!_attached->canDetachWithIME()) return false;
        IMEDelegate* old = _attached;
        _attached = nullptr;
        old->didDetachWithIME();
    }
    if (!delegate->canAttachWithIME()) return false;
    _attached = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool IMEDispatcher::detach(IMEDelegate* delegate) {
    if (!delegate || _attached != delegate || !delegate->canDetachWithIME()) return false;
    _attached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

// Null or zero-length text is refused and returns false.
bool IMEDispatcher::dispatchInsertText(const char* text, size_t len) {
    if (!_attached || !text || len == 0) return false;
    _attached->insertText(text, len);
    return true;
}

bool IMEDispatcher::dispatchDeleteBackward() {
    if (!_attached) return false;
    _attached->deleteBackward();
    return true;
}

}  // namespace cc
