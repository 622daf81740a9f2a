  #  include "rules/windows/view.h"
