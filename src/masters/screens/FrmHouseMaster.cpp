/*
 * Configures the generic name-list screen for houses: its object name, title, headings and size,
 * together with the house table and the Houses functions to list, save and remove.
 */
#include "masters/screens/FrmHouseMaster.h"

#include "masters/Houses.h"

FrmHouseMaster::FrmHouseMaster(QWidget* parent)
    : NameListScreen({QStringLiteral("FrmHouseMaster"), QStringLiteral("House Master"),
                      QStringLiteral("House"), QStringLiteral("House"), 0, QSize(340, 400)},
                     {QStringLiteral("house"), &Houses::list, &Houses::save, &Houses::remove},
                     parent)
{
}
