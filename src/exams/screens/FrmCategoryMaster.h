#pragma once

#include "core/screens/NameListScreen.h"

// The categories terms belong to: add, rename the one clicked (its terms follow), delete.
class FrmCategoryMaster : public NameListScreen
{
    Q_OBJECT
public:
    explicit FrmCategoryMaster(QWidget* parent = nullptr);
};
