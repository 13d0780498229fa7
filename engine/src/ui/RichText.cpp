// Rich text elements and their line layout; the widget helper functions.
#include "ui/RichText.h"

#include <algorithm>
#include <vector>

#include "2d/Sprite.h"
#include "text/Label.h"
#include "ui/Text.h"

namespace cc {
namespace ui {

namespace {
template <class T>
T* finish(T* object, bool ok) {
    if (ok) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

float textWidth(const std::string& text, const std::string& font, float size) {
    Label* label = Label::createWithSystemFont(text, font, size);
    return label ? label->getContentSize().width : 0.f;
}

bool g_layoutSystemActive = true;
}  // namespace

// ------------------------------------------------------------------ elements

bool RichElement::init(int tag, const Color3B& color, GLubyte opacity) {
    _tag = tag;
    _color = color;
    _opacity = opacity;
    return true;
}

RichElementText* RichElementText::create(int tag, const Color3B& color, GLubyte opacity, const std::string& text,
                                         const std::string& fontName, float fontSize) {
    auto* e = new RichElementText();
    return finish(e, e->init(tag, color, opacity, text, fontName, fontSize));
}

bool RichElementText::init(int tag, const Color3B& color, GLubyte opacity, const std::string& text,
                           const std::string& fontName, float fontSize) {
    RichElement::init(tag, color, opacity);
    _text = text;
    _fontName = fontName;
    _fontSize = fontSize;
    return true;
}

RichElementImage* RichElementImage::create(int tag, const Color3B& color, GLubyte opacity,
                                           const std::string& filePath) {
    auto* e = new RichElementImage();
    return finish(e, e->init(tag, color, opacity, filePath));
}

bool RichElementImage::init(int tag, const Color3B& color, GLubyte opacity, const std::string& filePath) {
    RichElement::init(tag, color, opacity);
    _filePath = filePath;
    return true;
}

RichElementCustomNode::~RichElementCustomNode() {
    if (_customNode) _customNode->release();
}

RichElementCustomNode* RichElementCustomNode::create(int tag, const Color3B& color, GLubyte opacity, Node* customNode) {
    auto* e = new RichElementCustomNode();
    return finish(e, e->init(tag, color, opacity, customNode));
}

bool RichElementCustomNode::init(int tag, const Color3B& color, GLubyte opacity, Node* customNode) {
    RichElement::init(tag, color, opacity);
    if (customNode) customNode->retain();
    if (_customNode) _customNode->release();
    _customNode = customNode;
    return true;
}

// ------------------------------------------------------------------ RichText

// The element container exists from construction, so a rich text that was
// never initialised is still whole.
RichText::RichText() {
    _elementRenderersContainer = Node::create();
    _elementRenderersContainer->setAnchorPoint(Vec2(0.5f, 0.5f));
    addOwnProtectedChild(_elementRenderersContainer, 0, -1);
}
RichText::~RichText() = default;

RichText* RichText::create() {
    auto* r = new RichText();
    return finish(r, r->init());
}

bool RichText::init() { return Widget::init(); }

void RichText::insertElement(RichElement* element, int index) {
    if (!element || index < 0 || index > int(_richElements.size())) return;
    _richElements.insert(index, element);
    _formatTextDirty = true;
}

void RichText::pushBackElement(RichElement* element) {
    if (!element) return;
    _richElements.pushBack(element);
    _formatTextDirty = true;
}

void RichText::removeElement(int index) {
    if (index < 0 || index >= int(_richElements.size())) return;
    _richElements.erase(index);
    _formatTextDirty = true;
}

void RichText::removeElement(RichElement* element) {
    if (!element || !_richElements.contains(element)) return;
    _richElements.eraseObject(element);
    _formatTextDirty = true;
}

void RichText::setVerticalSpace(float space) {
    _verticalSpace = space;
    _formatTextDirty = true;
}

void RichText::setAnchorPoint(const Vec2& pt) {
    Widget::setAnchorPoint(pt);
    if (_elementRenderersContainer) _elementRenderersContainer->setAnchorPoint(pt);
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    if (_ignoreSize != ignore) _formatTextDirty = true;
    Widget::ignoreContentAdaptWithSize(ignore);
}

Size RichText::getVirtualRendererSize() const {
    return _elementRenderersContainer ? _elementRenderersContainer->getContentSize() : Size::ZERO;
}

const Vector<Node*>& RichText::getLine(size_t index) const {
    static const Vector<Node*> none;
    return index < _lines.size() ? _lines[index] : none;
}

void RichText::newLine() {
    _lines.emplace_back();
    _lineAdvances.emplace_back();
    _leftSpaceWidth = _customSize.width;
}

void RichText::addLineNode(Node* node, float width) {
    if (_lines.empty()) newLine();
    _lines.back().pushBack(node);
    _lineAdvances.back().push_back(width);
    _leftSpaceWidth -= width;
}

float RichText::advanceOf(size_t line, size_t index) const {
    if (line < _lineAdvances.size() && index < _lineAdvances[line].size()) return _lineAdvances[line][index];
    Node* n = _lines[line].at(static_cast<ssize_t>(index));
    return n->getContentSize().width * n->getScaleX();
}

// With a custom size the elements flow into lines of its width: text breaks
// after the last whole word that fits, a word that does not fit moves to the
// next line, and only a word wider than a whole line breaks between its
// characters; images and nodes go to a new line when they do not fit.
// Spaces between elements are kept. Without a custom size every element goes
// on a single line.
void RichText::formatText() {
    _formatTextDirty = false;
    _elementRenderersContainer->removeAllChildren();
    _lines.clear();
    _lineAdvances.clear();
    bool wrap = !_ignoreSize && _customSize.width > 0.f;
    newLine();
    for (RichElement* element : _richElements) {
        GLubyte opacity = element->getOpacity();
        const Color3B& color = element->getColor();
        auto style = [&](Node* n) {
            n->setColor(color);
            n->setOpacity(opacity);
            n->setAnchorPoint(Vec2::ZERO);
        };
        switch (element->getType()) {
            case RichElement::Type::TEXT: {
                auto* t = static_cast<RichElementText*>(element);
                const std::string& font = t->getFontName();
                const float size = t->getFontSize();
                // Puts text on the current line: its width counts its
                // trailing spaces, so the next element follows after them.
                auto place = [&](const std::string& piece) -> bool {
                    Label* label = Label::createWithSystemFont(piece, font, size);
                    if (!label) return false;
                    style(label);
                    addLineNode(label, std::max(label->getContentSize().width, label->getAdvanceWidth()));
                    return true;
                };
                std::string rest = t->getText();
                while (!rest.empty()) {
                    if (!wrap) {
                        place(rest);
                        break;
                    }
                    // Spaces do not open a line that a break began.
                    if (_lines.back().empty() && _lines.size() > 1) {
                        size_t word = rest.find_first_not_of(' ');
                        if (word == std::string::npos) break;
                        rest = rest.substr(word);
                    }
                    // Where the line may end: after each word and the spaces
                    // that follow it (leading spaces go with the first word).
                    std::vector<size_t> ends;
                    size_t i = 0, n = rest.size();
                    while (i < n && rest[i] == ' ') ++i;
                    while (i < n) {
                        while (i < n && rest[i] != ' ') ++i;
                        while (i < n && rest[i] == ' ') ++i;
                        ends.push_back(i);
                    }
                    if (ends.empty()) ends.push_back(n);  // spaces alone
                    size_t fit = 0;                       // whole words that fit, their spaces aside
                    while (fit < ends.size() &&
                           textWidth(rest.substr(0, ends[fit]), font, size) <= _leftSpaceWidth + 0.001f)
                        ++fit;
                    if (fit == ends.size()) {
                        place(rest);
                        break;
                    }
                    std::string piece;
                    if (fit > 0) {
                        piece = rest.substr(0, ends[fit - 1]);
                    } else if (!_lines.back().empty()) {
                        newLine();  // the word fits a line of its own, maybe
                        continue;
                    } else {
                        // A word wider than the line: as many of its
                        // characters as fit, one at least.
                        std::string word = rest.substr(0, ends[0]);
                        size_t lo = 1, hi = utf8::length(word);
                        while (lo < hi) {
                            size_t mid = (lo + hi + 1) / 2;
                            if (textWidth(utf8::substring(word, 0, mid), font, size) <= _leftSpaceWidth + 0.001f)
                                lo = mid;
                            else
                                hi = mid - 1;
                        }
                        piece = utf8::substring(word, 0, lo);
                        if (piece.empty()) piece = rest.substr(0, 1);
                    }
                    if (!place(piece)) break;
                    rest = rest.substr(piece.size());
                    if (!rest.empty()) newLine();
                }
                break;
            }
            case RichElement::Type::IMAGE: {
                auto* e = static_cast<RichElementImage*>(element);
                Sprite* sprite = Sprite::create(e->getFilePath());
                if (!sprite) break;
                style(sprite);
                float w = sprite->getContentSize().width;
                if (wrap && w > _leftSpaceWidth && !_lines.back().empty()) newLine();
                addLineNode(sprite, w);
                break;
            }
            case RichElement::Type::CUSTOM: {
                auto* e = static_cast<RichElementCustomNode*>(element);
                Node* node = e->getCustomNode();
                if (!node) break;
                // A node shows in one rich text only: it leaves where it was.
                if (node->getParent()) node->removeFromParentAndCleanup(false);
                style(node);
                float w = node->getContentSize().width;
                if (wrap && w > _leftSpaceWidth && !_lines.back().empty()) newLine();
                addLineNode(node, w);
                break;
            }
        }
    }
    placeLines();
}

// Lines run from the top down, each as tall as its tallest node, with the
// vertical space between them; nodes sit on their line's bottom.
void RichText::placeLines() {
    std::vector<float> heights;
    float total = 0.f, widest = 0.f;
    for (size_t l = 0; l < _lines.size(); ++l) {
        float h = 0.f, w = 0.f;
        const Vector<Node*>& line = _lines[l];
        const size_t count = static_cast<size_t>(line.size());
        for (size_t k = 0; k < count; ++k) {
            Node* n = line.at(static_cast<ssize_t>(k));
            h = std::max(h, n->getContentSize().height * n->getScaleY());
            // spaces that end a line take no room
            w += k + 1 < count ? advanceOf(l, k) : n->getContentSize().width * n->getScaleX();
        }
        heights.push_back(h);
        total += h;
        widest = std::max(widest, w);
    }
    if (_lines.size() > 1) total += _verticalSpace * float(_lines.size() - 1);
    float y = total;
    for (size_t i = 0; i < _lines.size(); ++i) {
        y -= heights[i];
        float x = 0.f;
        for (size_t k = 0; k < static_cast<size_t>(_lines[i].size()); ++k) {
            Node* n = _lines[i].at(static_cast<ssize_t>(k));
            n->setPosition(Vec2(x, y));
            // Laid out at a draw, after any mask was set: the elements take the rich text's.
            n->setCameraMask(_elementRenderersContainer->getCameraMask());
            _elementRenderersContainer->addChild(n);
            x += advanceOf(i, k);
        }
        y -= _verticalSpace;
    }
    Size size(_ignoreSize || _customSize.width <= 0.f ? widest : _customSize.width, total);
    _elementRenderersContainer->setContentSize(size);
    Widget::setContentSize(_ignoreSize ? size : Size(_customSize.width, std::max(total, _customSize.height)));
    // The lines hang from the top of a box taller than they are.
    _elementRenderersContainer->setPosition(
        Vec2(_contentSize.width * _anchorPoint.x, _contentSize.height - total + total * _anchorPoint.y));
}

void RichText::visit() {
    if (!_visible) return;
    if (_formatTextDirty) formatText();
    Widget::visit();
}

void RichText::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (_visible && _formatTextDirty) formatText();
    Widget::visit(renderer, parentTransform, parentFlags);
}

// ------------------------------------------------------------------ Helper

Widget* Helper::seekWidgetByTag(Widget* root, int tag) {
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    for (Node* child : root->getChildren())
        if (auto* w = dynamic_cast<Widget*>(child))
            if (Widget* found = seekWidgetByTag(w, tag)) return found;
    return nullptr;
}

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren())
        if (auto* w = dynamic_cast<Widget*>(child))
            if (Widget* found = seekWidgetByName(w, name)) return found;
    return nullptr;
}

Widget* Helper::seekActionWidgetByActionTag(Widget* root, int tag) {
    if (!root) return nullptr;
    if (root->getActionTag() == tag) return root;
    for (Node* child : root->getChildren())
        if (auto* w = dynamic_cast<Widget*>(child))
            if (Widget* found = seekActionWidgetByActionTag(w, tag)) return found;
    return nullptr;
}

std::string Helper::getSubStringOfUTF8String(const std::string& str, std::string::size_type start,
                                             std::string::size_type length) {
    return utf8::substring(str, start, length);
}

void Helper::doLayout(Node* rootNode) {
    if (!rootNode || !g_layoutSystemActive) return;
    Size size = rootNode->getContentSize();
    for (Node* child : rootNode->getChildren())
        if (auto* w = dynamic_cast<Widget*>(child)) w->updateSizeAndPosition(size);
}

void Helper::changeLayoutSystemActiveState(bool active) { g_layoutSystemActive = active; }
bool Helper::isLayoutSystemActive() { return g_layoutSystemActive; }

}  // namespace ui
}  // namespace cc
