// Rich text: a widget that lays out a list of elements (runs of text in a
// font and colour, images, any node) in lines, breaking text at its width
// when it has one, and a helper class of widget searches and UTF-8 cutting.
#pragma once
#include <string>

#include "base/Ref.h"
#include "base/Vector.h"
#include "ui/Widget.h"

namespace cc {
namespace ui {

class RichElement : public Ref {
public:
    enum class Type { TEXT = 0, IMAGE = 1, CUSTOM = 2 };
    RichElement() = default;
    bool init(int tag, const Color3B& color, GLubyte opacity);
    Type getType() const { return _type; }
    int getTag() const { return _tag; }
    const Color3B& getColor() const { return _color; }
    GLubyte getOpacity() const { return _opacity; }

protected:
    Type _type = Type::TEXT;
    int _tag = 0;
    Color3B _color{255, 255, 255};
    GLubyte _opacity = 255;
};

class RichElementText : public RichElement {
public:
    RichElementText() { _type = Type::TEXT; }
    static RichElementText* create(int tag, const Color3B& color, GLubyte opacity, const std::string& text,
                                   const std::string& fontName, float fontSize);
    bool init(int tag, const Color3B& color, GLubyte opacity, const std::string& text, const std::string& fontName,
              float fontSize);
    const std::string& getText() const { return _text; }
    const std::string& getFontName() const { return _fontName; }
    float getFontSize() const { return _fontSize; }

protected:
    std::string _text, _fontName;
    float _fontSize = 0.f;
};

class RichElementImage : public RichElement {
public:
    RichElementImage() { _type = Type::IMAGE; }
    static RichElementImage* create(int tag, const Color3B& color, GLubyte opacity, const std::string& filePath);
    bool init(int tag, const Color3B& color, GLubyte opacity, const std::string& filePath);
    const std::string& getFilePath() const { return _filePath; }

protected:
    std::string _filePath;
};

class RichElementCustomNode : public RichElement {
public:
    RichElementCustomNode() { _type = Type::CUSTOM; }
    ~RichElementCustomNode() override;
    static RichElementCustomNode* create(int tag, const Color3B& color, GLubyte opacity, Node* customNode);
    bool init(int tag, const Color3B& color, GLubyte opacity, Node* customNode);
    Node* getCustomNode() const { return _customNode; }

protected:
    Node* _customNode = nullptr;
};

class RichText : public Widget {
public:
    RichText();
    ~RichText() override;
    static RichText* create();
    bool init() override;
    std::string getDescription() const override { return "RichText"; }

    // A null element, or an index outside 0 to the element count, is refused.
    void insertElement(RichElement* element, int index);
    void pushBackElement(RichElement* element);
    void removeElement(int index);
    void removeElement(RichElement* element);
    // Space between lines.
    void setVerticalSpace(float space);
    float getVerticalSpace() const { return _verticalSpace; }
    void setAnchorPoint(const Vec2& pt) override;
    using Widget::setAnchorPoint;
    void ignoreContentAdaptWithSize(bool ignore) override;
    // Lays the elements out again now (also done before drawing when they changed).
    void formatText();
    Size getVirtualRendererSize() const override;
    const Vector<RichElement*>& getElements() const { return _richElements; }
    // The laid-out lines: each a list of nodes, with positions in this widget's space.
    size_t getLineCount() const { return _lines.size(); }
    const Vector<Node*>& getLine(size_t index) const;
    void visit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    void addLineNode(Node* node, float width);
    void newLine();
    void placeLines();
    // How far a line node moves the next one along: its width with the spaces it ends on.
    float advanceOf(size_t line, size_t index) const;

    Vector<RichElement*> _richElements;
    bool _formatTextDirty = true;
    float _verticalSpace = 0.f;
    Node* _elementRenderersContainer = nullptr;
    std::vector<Vector<Node*>> _lines;
    std::vector<std::vector<float>> _lineAdvances;
    float _leftSpaceWidth = 0.f;
};

class Helper {
public:
    // Depth-first search of root and its descendant widgets; null when absent.
    static Widget* seekWidgetByTag(Widget* root, int tag);
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekActionWidgetByActionTag(Widget* root, int tag);
    // length characters from character start of UTF-8 text.
    static std::string getSubStringOfUTF8String(const std::string& str, std::string::size_type start,
                                                std::string::size_type length);
    // Sizes and places the node's child widgets from their percent settings.
    static void doLayout(Node* rootNode);
    static void changeLayoutSystemActiveState(bool active);
    static bool isLayoutSystemActive();
};

}  // namespace ui
}  // namespace cc
