// Text input: the platform's typed text goes to the one delegate (a text field)
// that is attached to the input method.
#pragma once
#include <cstddef>
#include <vector>

namespace cc {

class IMEDelegate {
public:
    virtual ~IMEDelegate();
    // Makes this delegate the one that receives text; false when it refuses.
    virtual bool attachWithIME();
    virtual bool detachWithIME();

protected:
    friend class IMEDispatcher;
    IMEDelegate();
    virtual bool canAttachWithIME() { return false; }
    virtual bool canDetachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual void didDetachWithIME() {}
    virtual void insertText(const char* text, size_t len) {}
    virtual void deleteBackward() {}
};

class IMEDispatcher {
public:
    static IMEDispatcher* getInstance();

    // Delivers text to the attached delegate; false when none is attached or
    // the text is empty.
    bool dispatchInsertText(const char* text, size_t len);
    // Deletes one character before the cursor of the attached delegate.
    bool dispatchDeleteBackward();
    bool isAnyDelegateAttached() const { return _attached != nullptr; }

private:
    friend class IMEDelegate;
    void addDelegate(IMEDelegate* delegate);
    void removeDelegate(IMEDelegate* delegate);
    bool attach(IMEDelegate* delegate);
    bool detach(IMEDelegate* delegate);

    std::vector<IMEDelegate*> _delegates;
    IMEDelegate* _attached = nullptr;
};

}  // namespace cc
