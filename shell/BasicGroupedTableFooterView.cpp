#include "shell/BasicGroupedTableFooterView.h"
