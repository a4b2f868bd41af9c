#pragma once
#include <QWidget>

#include "FormContract.h"

class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace zorv {

class GConnection;
class GPainel;

// The read-only tree of every database of the connection: tables with their row counts,
// columns, indexes and relations. "Separar Integridades" ticked puts the relations in one
// group under the database; unticked, under each base table.
class frmInfoDB : public QWidget, public FormContract {
    Q_OBJECT
public:
    explicit frmInfoDB(QWidget* parent = nullptr);

    int vgTipo() const override { return 6; }
    int vgFormID() const override { return 6; }

    // Builds the tree of the connection's databases into `arvore`. Each node keeps its key
    // in Qt::UserRole.
    static void MontaArvore(QTreeWidget& arvore, GConnection& conexao, bool separarIntegridades);

    static constexpr int kPapelChave = Qt::UserRole;

    QLabel* labEstrutura = nullptr;
    QTreeWidget* trvEstrutura = nullptr;
    QCheckBox* chkSepararIntegridade = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Monta();

    GPainel* painel_ = nullptr;
};

} // namespace zorv
