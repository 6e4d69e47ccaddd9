// The cheapest start a Qt Widgets program can make: one empty window of the
// program's size and nothing else. start_bench times it beside the program,
// so the program's start reads as a ratio to this floor on the same machine.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Window"));
    window.resize(800, 572);
    window.show();
    return QApplication::exec();
}
