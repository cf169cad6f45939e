[WristApp]
Name=Countdown
Description=A 30-second timer that beeps at zero
PAR=countdown.par
CODE=countdown.bin
