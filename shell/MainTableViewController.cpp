#include "shell/MainTableViewController.h"

MainTableViewController::MainTableViewController()
    : UITableViewController(UITableViewStyle::plain) {
    setTitle("Vored");
    navigationItem().setLargeTitleDisplayMode(UINavigationItem::LargeTitleDisplayMode::always);
}
