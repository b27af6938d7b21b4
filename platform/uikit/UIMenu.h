#pragma once

#include <memory>
#include <string>
#include <vector>

class UIImage;

// One entry of a menu: an action or a submenu.
class UIMenuElement {
public:
    virtual ~UIMenuElement() = default;

    const std::string& title() const { return title_; }
    const std::shared_ptr<UIImage>& image() const { return image_; }

protected:
    UIMenuElement(std::string title, std::shared_ptr<UIImage> image)
        : title_(std::move(title))
        , image_(std::move(image)) {}

private:
    std::string title_;
    std::shared_ptr<UIImage> image_;
};

// A titled list of actions and submenus. Immutable: a changed menu is a new menu.
class UIMenu final : public UIMenuElement {
public:
    static std::shared_ptr<UIMenu>
    menuWithTitle(std::string title, std::vector<std::shared_ptr<UIMenuElement>> children,
                  std::shared_ptr<UIImage> image = nullptr);

    UIMenu(std::string title, std::shared_ptr<UIImage> image,
           std::vector<std::shared_ptr<UIMenuElement>> children)
        : UIMenuElement(std::move(title), std::move(image))
        , children_(std::move(children)) {}

    const std::vector<std::shared_ptr<UIMenuElement>>& children() const { return children_; }

private:
    std::vector<std::shared_ptr<UIMenuElement>> children_;
};
