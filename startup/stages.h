// The chain of start-up stages. Each stage calls the next as its very last
// action; none returns. The process ends inside mainDriver (status 0) or on
// the fatal-error path (status 1).
#pragma once

[[noreturn]] void programMain();        // startup/: constants, banners, property table
[[noreturn]] void buildMakeupTables();  // elemmkup/: element and make-up tables
[[noreturn]] void runDemoStart();       // demo/: first part of the demonstration
[[noreturn]] void mainDriver();         // driver/: rest of the demonstration, main program
