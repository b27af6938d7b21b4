#include "shell/ButtonGroupedTableViewCell.h"
