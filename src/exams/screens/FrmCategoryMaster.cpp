/*
 * Sets up the category screen by giving NameListScreen its names, titles and size, plus the
 * Categories list, save and remove functions for the category table.
 */
#include "exams/screens/FrmCategoryMaster.h"

#include "exams/Categories.h"

FrmCategoryMaster::FrmCategoryMaster(QWidget* parent)
    : NameListScreen(
          {QStringLiteral("FrmCategoryMaster"), QStringLiteral("Category Master"),
           QStringLiteral("Category"), QStringLiteral("Categories"), 50, QSize(340, 400)},
          {QStringLiteral("category"), &Categories::list, &Categories::save, &Categories::remove},
          parent)
{
}
