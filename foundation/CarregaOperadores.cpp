/*
 * Fills a combo box with six comparison operators, adding "LIKE" seventh when asked, then selects
 * "="; a null combo is ignored.
 */
#include "CarregaOperadores.h"

#include <QComboBox>

namespace zorv {

void CarregaOperadores(QComboBox* combo, bool comLike) {
    if (!combo) return;
    combo->clear();
    combo->addItems({QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">"), QStringLiteral(">="),
                     QStringLiteral("<"), QStringLiteral("<=")});
    if (comLike) combo->addItem(QStringLiteral("LIKE"));
    combo->setCurrentIndex(0);
}

} // namespace zorv
