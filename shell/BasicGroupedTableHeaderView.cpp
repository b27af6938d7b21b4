#include "shell/BasicGroupedTableHeaderView.h"
