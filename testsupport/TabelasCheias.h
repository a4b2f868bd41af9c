/*
 * Inserts one test row into each table, with a value per column chosen from the column's type,
 * size and mask. TabelasCheias walks the database's tables inside SemRelacoes, skips any whose
 * name contains "~", and hands each one to LinhaCheia. LinhaCheia builds one parameterised INSERT
 * and runs it only when the table is still empty. Calling it again therefore never adds a second
 * row.
 */
#pragma once
// One row in every table the program keeps, every column filled as its type and mask allow: each
// form has a record to show and each of its fields a text.
#include <algorithm>

#include "GColumn.h"
#include "GColumns.h"
#include "GTable.h"
#include "GTables.h"
#include "OrdemServicoTeste.h"
#include "TipoColuna.h"

namespace zorv::teste {

// Column types with no case below stay out of the INSERT, so it names only the columns that get a
// value.
inline void LinhaCheia(GDataBase& banco, const GTable& t) {
    QStringList nomes, marcas;
    QVariantList valores;
    for (int i = 1; i <= t.Columns().Count(); ++i) {
        const GColumn* c = t.Columns().Item(i);
        const QString m = c->Mask();
        // Each '9' or '#' in the mask counts as one digit. For example, mask "999-99" gives 5. A
        // size of 0 is raised to 1 so that the text is never empty.
        const int digitos = int(m.count(u'9') + m.count(u'#'));
        const int tamanho = std::max(1, int(c->Size()));
        QVariant v;
        switch (c->ColumnType()) {
        case TIPO_TEXTO:
            // A mask with digits and no '@' gets that many "1"s, capped by the size: mask "999-99"
            // with size 10 gives "11111". Any other text gets up to 8 "B"s, so size 3 gives "BBB".
            v = digitos > 0 && !m.contains(u'@') ? QString(std::min(digitos, tamanho), u'1')
                                                 : QString(std::min(tamanho, 8), u'B');
            break;
        case TIPO_MEMO:
            v = QStringLiteral("NOTA");
            break;
        case TIPO_NUMERICO:
            v = 1;
            break;
        case TIPO_DATA:
            v = QStringLiteral("2024-03-15 00:00:00");
            break;
        case TIPO_LOGICO:
            v = 0;
            break;
        default:
            // Skips the column without touching the name, placeholder or value lists, which keeps
            // the three in step.
            continue;
        }
        nomes << u'"' + c->Name() + u'"';
        marcas << QStringLiteral("?");
        valores << v;
    }
    // Inserts only into an empty table, so a table that already holds rows keeps exactly what it
    // had.
    if (UmValor(banco, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t.Name())).toInt() == 0)
        SqlNativo(banco,
                  QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                      .arg(t.Name(), nomes.join(u','), marcas.join(u',')),
                  valores);
}

inline void TabelasCheias(GDataBase& banco) {
    // The table loop runs as the callback given to SemRelacoes.
    SemRelacoes(banco, [&banco] {
        for (const GTable* t : banco.Tables())
            if (!t->Name().contains(u'~')) LinhaCheia(banco, *t);
    });
}

} // namespace zorv::teste
