// Every writer of a file a person names (a report exported in each format, a query's data, a
// text print sent to a file, a PDF print, a stored media file) refuses a name that comes to a
// file of the live database: through a symbolic or hard link under another name and folder, a
// chain of links, a link to a file SQLite has not made yet, or the file's own name spelled
// another way. The refusal says why, and the database stays whole: the writers run after the
// name was chosen, so a link made meanwhile is caught where the file is written.
#include <gtest/gtest.h>

#include "GravadoresDoUsuario.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class ArquivosDoBancoVivo : public GravadoresDoUsuario {};

} // namespace

TEST_F(ArquivosDoBancoVivo, EveryWriterRefusesTheDatabaseFilesThroughAnyName) {
    const QString recusa = CarregaResString(26001).section(QStringLiteral("[1]"), 1);
    ASSERT_FALSE(recusa.isEmpty());
    for (const Gravador& g : Gravadores()) {
        for (const BancoVivo::Nome& n : banco->Nomes(g.sufixoEscrito)) {
            const QString caso = QString::fromUtf8(g.nome) + QStringLiteral(", ") + n.caso;
            const QString dado = n.caminho.chopped(g.sufixoEscrito.size()) + g.sufixoDado;
            const std::string antes = banco->Estado();
            const QString aviso = g.grava(dado);
            EXPECT_EQ(banco->Estado(), antes) << caso.toStdString();
            EXPECT_TRUE(aviso.contains(recusa) && aviso.contains(QFileInfo(n.caminho).fileName()))
                << caso.toStdString() << ": " << aviso.toStdString();
        }
        banco->Intacto(QString::fromUtf8(g.nome));
    }
}
