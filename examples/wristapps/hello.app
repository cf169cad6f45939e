[WristApp]
Name=Hello
Description=A banner and a greeting
PAR=hello.par
CODE=hello.bin
