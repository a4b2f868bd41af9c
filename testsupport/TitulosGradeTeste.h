#pragma once
#include <QStringList>
#include <QTest>

#include "GListV.h"
#include "GListVCabecalho.h"
#include "GListVDados.h"
#include "GListVLista.h"
#include "Twips.h"

namespace zorv::teste {

// Picks the grid's columns by clicks on their titles, as a person does: the first alone, the
// others with Shift.
inline void ClicaTitulos(GListV* grade, const QStringList& colunas) {
    GListVLista* l = grade->Lista();
    Qt::KeyboardModifiers tecla = Qt::NoModifier;
    for (const QString& coluna : colunas) {
        const int c = grade->Dados().NumeroColuna(coluna);
        QTest::mouseClick(l->Cabecalho(), Qt::LeftButton, tecla,
                          QPoint(int((l->ColumnLeft(c) + l->ColumnWidth(c) / 2) / TwipsPorPixelX()),
                                 (l->CaptionBarHeight() + l->HeaderHeightFull()) / (2 * TwipsPorPixelY())));
        tecla = Qt::ShiftModifier;
    }
}

} // namespace zorv::teste
