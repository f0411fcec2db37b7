#pragma once

#include "core/screens/NameListScreen.h"

// The school's houses: add, rename the one clicked (its students move with it), delete.
class FrmHouseMaster : public NameListScreen
{
    Q_OBJECT
public:
    explicit FrmHouseMaster(QWidget* parent = nullptr);
};
