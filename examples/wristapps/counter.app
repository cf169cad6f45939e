[WristApp]
Name=Counter
Description=Counts START presses and keeps the count in its database
PAR=counter.par
CODE=counter.bin
DB=counter.db
