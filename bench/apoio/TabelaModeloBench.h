#pragma once
#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QWidget>

// The plain Qt peer of the grid: a QTableView over a QSqlQueryModel on one statement, shown in
// a window of the given size, its first rows read.
struct TabelaModeloBench {
    QWidget janela;
    QTableView tabela{&janela};
    QSqlQueryModel modelo;

    TabelaModeloBench(int largura, int altura, const QString& sql, const QSqlDatabase& db) {
        janela.resize(largura, altura);
        tabela.setGeometry(0, 0, largura, altura);
        tabela.setModel(&modelo);
        janela.show();
        QApplication::processEvents();
        modelo.setQuery(QSqlQuery(sql, db));
    }
};
