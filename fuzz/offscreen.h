#pragma once
// The fuzzers' start: a Qt GUI application on the offscreen platform, for the fonts and images
// the readers and writers use. Included by one file of each fuzzer.
#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int n = 1;
    static char name[] = "fuzz";
    static char* args[] = {name, nullptr};
    new QGuiApplication(n, args);
    return 0;
}
