#include "shell/SwitchGroupedTableViewCell.h"
